#include "export/signal_exports.h"

namespace pw
{

namespace
{

QString NumberText(qint64 value)
{
    return value < 0 ? NoSignalText() : QString::number(value);
}

// The page's signals, or none; a failed look-up adds its message once per export.
bool LookUp(ExportLookup &lookup, const QString &url, PageSignalsRow *row, QStringList *errors)
{
    QString error;
    if (lookup.pageSignals(url, row, &error))
        return true;
    if (!error.isEmpty() && errors && !errors->contains(ExceptionMessage(error)))
        errors->append(ExceptionMessage(error));
    return false;
}

} // namespace

TwoFormExport IndexabilityExport(const std::vector<TInternalUrl> &pages, ExportLookup &lookup,
                                 QChar separator, QStringList *errors)
{
    TwoFormExport out;
    out.csvLines << CsvHeader(
        {QStringLiteral("URL"), QStringLiteral("Status_Code"), QStringLiteral("Indexability"),
         QStringLiteral("Indexability_Reason"), QStringLiteral("Canonical"),
         QStringLiteral("Meta_Robots"), QStringLiteral("X_Robots_Tag"),
         QStringLiteral("Robots_Txt"), QStringLiteral("First_Byte_Ms"),
         QStringLiteral("Response_Ms"), QStringLiteral("Bytes_Transferred"),
         QStringLiteral("Bytes_Decoded"), QStringLiteral("Content_Type"),
         QStringLiteral("Final_URL"), QStringLiteral("Redirect_Hops"), QStringLiteral("Inlinks"),
         QStringLiteral("Hreflang_Count"), QStringLiteral("Images_Without_Alt")},
        separator);
    for (const TInternalUrl &page : pages) {
        PageSignalsRow row;
        if (!LookUp(lookup, page.FPage, &row, errors)) {
            QStringList fields = {page.FPage, page.FResponse};
            while (fields.size() < 18)
                fields << NoSignalText();
            out.csvLines << CsvLine(fields, separator);
            continue;
        }
        out.csvLines << CsvLine(
            {page.FPage, page.FResponse, row.indexability, row.indexabilityReason, row.canonical,
             row.metaRobots, row.xRobotsTag, row.robotsTxt, NumberText(row.firstByteMs),
             NumberText(row.totalMs), NumberText(row.bytesTransferred),
             NumberText(row.bytesDecoded), row.contentType, row.finalUrl,
             QString::number(row.redirectHops), NumberText(row.inlinks),
             QString::number(row.hreflangCount), QString::number(row.imagesWithoutAlt)},
            separator);
        if (row.indexability != kIndexable)
            out.plainLines << page.FPage;
    }
    return out;
}

TwoFormExport RedirectsExport(ExportLookup &lookup, QChar separator, QStringList *errors)
{
    TwoFormExport out;
    out.csvLines << CsvHeader({QStringLiteral("Start_URL"), QStringLiteral("Hops"),
                               QStringLiteral("Final_URL"), QStringLiteral("Final_Status"),
                               QStringLiteral("Loop"), QStringLiteral("Stopped_Following"),
                               QStringLiteral("Chain")},
                              separator);
    QString error;
    const std::vector<RedirectChainRow> chains = lookup.redirectChains(&error);
    if (!error.isEmpty() && errors)
        errors->append(ExceptionMessage(error));
    for (const RedirectChainRow &chain : chains) {
        out.csvLines << CsvLine(
            {chain.startUrl, QString::number(chain.hops), chain.finalUrl,
             chain.finalStatus == 0 ? QString() : QString::number(chain.finalStatus),
             chain.loop ? QStringLiteral("yes") : QStringLiteral("no"),
             chain.tooLong ? QStringLiteral("yes") : QStringLiteral("no"),
             QString(chain.chain).replace(u'\n', QStringLiteral(" -> "))},
            separator);
        out.plainLines << chain.startUrl;
    }
    return out;
}

TwoFormExport ImagesMissingAltExport(const std::vector<TInternalUrl> &pages, ExportLookup &lookup,
                                     QChar separator, QStringList *errors)
{
    TwoFormExport out;
    out.csvLines << CsvHeader({QStringLiteral("URL"), QStringLiteral("Image_Src")}, separator);
    for (const TInternalUrl &page : pages) {
        PageSignalsRow row;
        if (!LookUp(lookup, page.FPage, &row, errors) || row.imagesWithoutAlt == 0)
            continue;
        for (const QString &src : row.imagesWithoutAltSrc.split(u'\n'))
            out.csvLines << CsvLine({page.FPage, src}, separator);
        out.plainLines << page.FPage;
    }
    return out;
}

std::vector<TInternalUrl> SitemapPages(const std::vector<TInternalUrl> &pages, ExportLookup &lookup,
                                       QStringList *errors)
{
    QString error;
    const QSet<QString> nonIndexable = lookup.nonIndexableUrls(&error);
    if (!error.isEmpty() && errors)
        errors->append(ExceptionMessage(error));
    std::vector<TInternalUrl> listed;
    listed.reserve(pages.size());
    for (const TInternalUrl &page : pages) {
        if (page.FResponse == QLatin1String("200") && !nonIndexable.contains(page.FPage))
            listed.push_back(page);
    }
    return listed;
}

} // namespace pw
