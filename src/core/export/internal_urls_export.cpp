#include "export/internal_urls_export.h"

#include "export/signal_exports.h"

namespace pw
{

std::optional<InternalUrlsForm> InternalUrlsFormFor(const QString &fileName)
{
    const QString ext = LowerExtension(fileName);
    if (ext == QLatin1String(".csv"))
        return InternalUrlsForm::Table;
    if (ext == QLatin1String(".txt"))
        return InternalUrlsForm::Plain;
    return std::nullopt;
}

QString FirstLine(const QString &text)
{
    const qsizetype end = text.indexOf(QLatin1String("\r\n"));
    return end < 0 ? text : text.left(end);
}

QStringList InternalUrlsTableLines(const std::vector<TInternalUrl> &pages, ExportLookup &lookup,
                                   QChar separator, QStringList *errors, bool wide)
{
    QStringList lines;
    lines.reserve(qsizetype(pages.size()) + 1);
    QStringList header = {QStringLiteral("URL"),         QStringLiteral("URL_Length"),
                          QStringLiteral("Depth"),       QStringLiteral("Status_Code"),
                          QStringLiteral("Load_Time"),   QStringLiteral("Word_Count"),
                          QStringLiteral("Title"),       QStringLiteral("Title_Length"),
                          QStringLiteral("Description"), QStringLiteral("Description_Length"),
                          QStringLiteral("H1"),          QStringLiteral("H1_Length")};
    if (wide)
        header << SignalColumnNames();
    lines << CsvHeader(header, separator);
    for (const TInternalUrl &page : pages) {
        PageTextFields fields;
        QString error;
        if (!lookup.pageTextFields(page.FPage, &fields, &error)) {
            fields = {};
            if (!error.isEmpty() && errors)
                errors->append(ExceptionMessage(error));
        }
        const QString title = FirstLine(fields.title);
        const QString description = FirstLine(fields.description);
        const QString h1 = FirstLine(fields.h1Tag);
        QStringList line = {page.FPage,
                            page.FLength,
                            QString::number(page.FDeep),
                            page.FResponse,
                            page.FTime,
                            page.FWords == -1 ? QString() : QString::number(page.FWords),
                            title,
                            QString::number(title.size()),
                            description,
                            QString::number(description.size()),
                            h1,
                            QString::number(h1.size())};
        if (wide) {
            PageSignalsRow row;
            QString signalError;
            const bool found = lookup.pageSignals(page.FPage, &row, &signalError);
            if (!signalError.isEmpty() && errors)
                errors->append(ExceptionMessage(signalError));
            line << SignalColumnValues(found ? &row : nullptr);
        }
        lines << CsvLine(line, separator);
    }
    return lines;
}

QStringList InternalUrlsPlainLines(const std::vector<TInternalUrl> &pages)
{
    QStringList lines;
    lines.reserve(qsizetype(pages.size()));
    for (const TInternalUrl &page : pages)
        lines << page.FPage;
    return lines;
}

ExportOutcome InternalUrlsExport(const QString &fileName, const std::vector<TInternalUrl> &pages,
                                 ExportLookup &lookup, QChar separator, bool wide)
{
    ExportOutcome out;
    const std::optional<InternalUrlsForm> form = InternalUrlsFormFor(fileName);
    if (!form)
        return out;
    out.bytes =
        TextFileBytes(*form == InternalUrlsForm::Table
                          ? InternalUrlsTableLines(pages, lookup, separator, &out.errors, wide)
                          : InternalUrlsPlainLines(pages));
    return out;
}

} // namespace pw
