/*
 * Writes the CSV of a grouped title or description list, giving for each caption the URLs of the
 * pages that carry it. One shared routine takes a member pointer to the ExportLookup method it
 * should ask, so titles and descriptions differ only in the column name and that method.
 */
#include "export/with_urls_export.h"

namespace pw
{
namespace
{

using PagesOf = QStringList (ExportLookup::*)(const QString &, QString *);

QStringList WithUrlsLines(const QString &column, PagesOf pagesOf, const GroupedList &rows,
                          ExportLookup &lookup, QChar separator, QStringList *errors)
{
    QStringList lines;
    // One line per row plus the header is only a floor; a row yields as many lines as it has
    // non-blank URLs.
    lines.reserve(qsizetype(rows.size()) + 1);
    lines << CsvHeader({column, QStringLiteral("Count"), QStringLiteral("URL")}, separator);
    for (const GroupedEntry &row : rows) {
        QString error;
        const QStringList urls = (lookup.*pagesOf)(row.caption, &error);
        // The look-up's result is still used after an error; when errors is null, the messages are
        // dropped.
        if (!error.isEmpty() && errors)
            errors->append(ExceptionMessage(error));
        // The row's occurrence text is repeated on every line written for that caption.
        const QString count = row.occurrence;
        for (const QString &url : urls) {
            if (!url.trimmed().isEmpty())
                lines << CsvLine({row.caption, count, url}, separator);
        }
    }
    return lines;
}

} // namespace

QStringList TitlesWithUrlsLines(const GroupedList &titles, ExportLookup &lookup, QChar separator,
                                QStringList *errors)
{
    return WithUrlsLines(QStringLiteral("Title"), &ExportLookup::pagesWithTitle, titles, lookup,
                         separator, errors);
}

QStringList DescriptionsWithUrlsLines(const GroupedList &descriptions, ExportLookup &lookup,
                                      QChar separator, QStringList *errors)
{
    return WithUrlsLines(QStringLiteral("Description"), &ExportLookup::pagesWithDescription,
                         descriptions, lookup, separator, errors);
}

ExportOutcome TitlesWithUrlsExport(const GroupedList &titles, ExportLookup &lookup, QChar separator)
{
    ExportOutcome out;
    // Look-up messages are collected into the outcome's errors alongside the bytes.
    out.bytes = TextFileBytes(TitlesWithUrlsLines(titles, lookup, separator, &out.errors));
    return out;
}

ExportOutcome DescriptionsWithUrlsExport(const GroupedList &descriptions, ExportLookup &lookup,
                                         QChar separator)
{
    ExportOutcome out;
    out.bytes =
        TextFileBytes(DescriptionsWithUrlsLines(descriptions, lookup, separator, &out.errors));
    return out;
}

} // namespace pw
