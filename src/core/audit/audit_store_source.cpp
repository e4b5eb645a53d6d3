#include "audit/audit_store_source.h"

#include "store/project_store.h"

#include <array>

namespace pw
{

namespace
{

enum Column { Url, Title, Description, H1Tag, WordCount, StatusCode, ColumnCount };

} // namespace

AuditRowSource AuditRowsFromStore(ProjectStore &store)
{
    return [&store](const AuditRowVisitor &visit, QString *error) {
        // Column positions are looked up once; a column the file lacks stays -1 and reads empty.
        std::array<int, ColumnCount> at{};
        bool resolved = false;
        return store.forEachRow(
            QStringLiteral("SELECT * FROM PAGES order by URL;"), {},
            [&](const StoreCursor &row) {
                if (!resolved) {
                    const char *names[ColumnCount] = {"URL",   "TITLE",     "DESCRIPTION",
                                                      "H1TAG", "WORDCOUNT", "STATUSCODE"};
                    for (int c = 0; c < ColumnCount; ++c)
                        at[size_t(c)] = row.columnIndex(QLatin1String(names[c]));
                    resolved = true;
                }
                visit({row.text(at[Url]), row.text(at[Title]), row.text(at[Description]),
                       row.text(at[H1Tag]), row.text(at[WordCount]), row.text(at[StatusCode])});
                return true;
            },
            error);
    };
}

} // namespace pw
