/*
 * Turns PAGES rows into page-list entries, one per row, for a loaded project.
 */
#include "store/project_pages.h"

#include "model/number_texts.h"
#include "store/project_store.h"
#include "store/statements.h"

namespace pw
{

TInternalUrl InternalUrlFromPageRow(const StoreCursor &row)
{
    TInternalUrl entry;
    entry.FPage = row.text(QStringLiteral("URL"));
    entry.FTime = row.text(QStringLiteral("LOADTIME"));
    // The length is computed from the URL rather than read from a column.
    entry.FLength = DecimalText(UrlLengthNoScheme(entry.FPage));
    entry.FResponse = row.text(QStringLiteral("STATUSCODE"));
    entry.FWords = qint32(row.integer(QStringLiteral("WORDCOUNT")));
    entry.FDeep = qint32(row.integer(QStringLiteral("DEEP")));
    entry.FContentHash = ContentDigest(row.text(QStringLiteral("CONTENTHASH")));
    return entry;
}

bool ReadProjectPages(ProjectStore &store, std::vector<TInternalUrl> *pages, QString *error)
{
    // Cleared first, so earlier contents never mix with this read.
    pages->clear();
    return store.forEachRow(
        statements::SelectAllPages, {},
        [pages](const StoreCursor &row) {
            pages->push_back(InternalUrlFromPageRow(row));
            // Returning true keeps the read going to the last row.
            return true;
        },
        error);
}

} // namespace pw
