/*
 * Finds the page-level differences between the attached "old" and "main" projects with SQL. Two
 * anti-join queries list the URLs found on only one side. One join over the URLs present in both
 * then selects an old and a new value for every field in kFields. The callback turns each
 * differing field into a row. Fields marked fetchedOnly count only where both sides have a status
 * code. Rows are held in one list per field and appended after the join, so each kind stays in URL
 * order.
 */
#include "compare/attached_projects.h"
#include "compare/compare_steps.h"

#include <array>

namespace pw
{

namespace
{

// column is the PAGES column name handed to pagesColumn; kind is the row kind reported when that
// column differs.
struct PageField {
    const char *column;
    CompareKind kind;
    bool fetchedOnly; // compared only where both crawls fetched the page
};

// STATUSCODE first: "fetched" is its being set.
constexpr std::array<PageField, 7> kFields = {{
    {"STATUSCODE", CompareKind::StatusChanged, false},
    {"TITLE", CompareKind::TitleChanged, true},
    {"DESCRIPTION", CompareKind::DescriptionChanged, true},
    {"H1TAG", CompareKind::H1Changed, true},
    {"WORDCOUNT", CompareKind::WordCountChanged, true},
    {"CONTENTHASH", CompareKind::ContentHashChanged, true},
    {"DEEP", CompareKind::DepthChanged, false},
}};

// Keeps SQL NULL apart from empty text, so NULL against "" counts as a change. Two nulls both hold
// empty text and so compare equal.
struct Value {
    bool null = true;
    QString text;
    bool operator==(const Value &other) const = default;
};

Value valueAt(const StoreCursor &row, int column)
{
    return row.isNull(column) ? Value{} : Value{false, row.text(column)};
}

QString signedDifference(const Value &before, const Value &after)
{
    // A word count missing on either side gives no detail.
    if (before.null || after.null)
        return {};
    // Unparsable text reads as 0. Example: before "100", after "112" gives "+12"; after "90" gives
    // "-10" (the minus comes from QString::number).
    const qint64 change = after.text.toLongLong() - before.text.toLongLong();
    return change > 0 ? u'+' + QString::number(change) : QString::number(change);
}

// The URLs of one side that the other lacks, with their status.
bool onlyIn(AttachedProjects &projects, const char *schema, const char *other, CompareKind kind,
            std::vector<CompareRow> *rows, QString *error)
{
    const QString status = projects.pagesColumn(schema, "p", "STATUSCODE");
    const QString sql = QStringLiteral("SELECT p.URL, %1 FROM %2.PAGES AS p WHERE NOT EXISTS "
                                       "(SELECT 1 FROM %3.PAGES AS q WHERE q.URL = p.URL) "
                                       "ORDER BY p.URL;")
                            .arg(status, QLatin1String(schema), QLatin1String(other));
    // An added page carries its status as the new value; a removed page carries it as the old
    // value.
    const bool added = kind == CompareKind::PageAdded;
    return projects.db().query(
        sql, {},
        [&](const StoreCursor &row) {
            CompareRow out{kind, row.text(0), {}, {}, {}};
            (added ? out.newValue : out.oldValue) = row.isNull(1) ? QString() : row.text(1);
            rows->push_back(std::move(out));
            return true;
        },
        error);
}

} // namespace

bool ComparePages(AttachedProjects &projects, std::vector<CompareRow> *rows, QString *error)
{
    // Added rows precede removed rows. If either query fails, the join is never run and error
    // holds that query's text.
    if (!onlyIn(projects, "main", "old", CompareKind::PageAdded, rows, error) ||
        !onlyIn(projects, "old", "main", CompareKind::PageRemoved, rows, error))
        return false;

    // Column 0 the URL, then per field its old and its new value.
    QStringList columns{QStringLiteral("n.URL")};
    // always holds the conditions checked for every shared URL; fetched holds those that apply
    // only when both crawls fetched the page.
    QStringList always, fetched;
    for (const PageField &field : kFields) {
        const QString before = projects.pagesColumn("old", "o", field.column);
        const QString after = projects.pagesColumn("main", "n", field.column);
        columns << before << after;
        (field.fetchedOnly ? fetched : always) << QStringLiteral("%1 IS NOT %2").arg(before, after);
    }
    // Columns 1 and 2 are the old and new STATUSCODE only because that field comes first in
    // kFields.
    const QString bothFetched =
        QStringLiteral("%1 IS NOT NULL AND %2 IS NOT NULL").arg(columns.at(1), columns.at(2));
    // The WHERE clause lets SQL drop pairs with no change; the callback still checks each field on
    // its own.
    const QString sql =
        QStringLiteral("SELECT %1 FROM main.PAGES AS n JOIN old.PAGES AS o ON o.URL = n.URL "
                       "WHERE %2 OR (%3 AND (%4)) ORDER BY n.URL;")
            .arg(columns.join(QStringLiteral(", ")), always.join(QStringLiteral(" OR ")),
                 bothFetched, fetched.join(QStringLiteral(" OR ")));

    // Read in URL order into one list per kind, so each kind stays in URL order.
    std::array<std::vector<CompareRow>, kFields.size()> byField;
    const bool ok = projects.db().query(
        sql, {},
        [&](const StoreCursor &row) {
            // Repeats the bothFetched condition per row, so a row matched through an always field
            // reports no fetchedOnly field.
            const bool bothWereFetched = !row.isNull(1) && !row.isNull(2);
            for (size_t f = 0; f < kFields.size(); ++f) {
                // Field f has its old value at column 1 + 2f and its new value at 2 + 2f. For
                // example, WORDCOUNT (f = 4) uses columns 9 and 10.
                const Value before = valueAt(row, int(1 + 2 * f));
                const Value after = valueAt(row, int(2 + 2 * f));
                if (before == after || (kFields[f].fetchedOnly && !bothWereFetched))
                    continue;
                const QString detail = kFields[f].kind == CompareKind::WordCountChanged
                                           ? signedDifference(before, after)
                                           : QString();
                byField[f].push_back(
                    {kFields[f].kind, row.text(0), before.text, after.text, detail});
            }
            return true;
        },
        error);
    // Rows read before a failed query are still appended; ok is returned afterwards.
    for (auto &list : byField)
        rows->insert(rows->end(), std::make_move_iterator(list.begin()),
                     std::make_move_iterator(list.end()));
    return ok;
}

} // namespace pw
