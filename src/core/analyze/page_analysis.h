#pragma once

#include "fetch/fetch_options.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <atomic>

namespace pw
{

// What an analysis needs: how to fetch, and the conversion service's scheme and host ("https://
// www.w3.org"); an empty host asks no conversion service, and Contents stays empty.
class Settings;

struct AnalyzeOptions {
    FetchOptions fetch;
    QString conversionHost;
};

// Everything the "Analyze" tab shows, and the page source.
struct PageAnalysis {
    QString url;
    QString source; // the fetched body, CR LF after every line; empty when the fetch failed
    qint32 statusCode = 0;
    QString fetchError;
    QString title;
    QString description;
    std::array<QStringList, 3> headings; // H1, H2, H3: one item per element
    QString contents;
};

// The conversion service's address for the URL: host + "/services/html2txt?url=" + the URL in
// form URL encoding. A host without a scheme gets "https://".
QString ConversionServiceUrl(const QString &host, const QString &url);

// Title (DocumentTitle), description (MetaDescription, unchanged) and headings of a source.
void ReadPageFields(const QString &source, PageAnalysis *analysis);

// AnalyzeURL's work: fetches the page, reads its fields and, with a conversion host, fetches the
// contents text; when the service brings no body, contents is that fetch's error message. Blocks
// the calling thread; stopRequested, when set, cuts both fetches short.
// The options from the settings: the crawl's HTTP stack, time-outs, user agent and certificate
// checks, and TextConversionHost.
AnalyzeOptions AnalyzeOptionsFrom(const Settings &settings);

PageAnalysis AnalyzeUrl(const QString &url, const AnalyzeOptions &options,
                        const std::atomic<bool> *stopRequested = nullptr);

// The figure of a count label: the length of the text taken as lines with CR LF after each, so
// "0123456789" gives 12 and the empty text 0.
qsizetype LinesTextLength(QStringView text);
qsizetype LinesTextLength(const QStringList &lines);

// ReadableTextYap: the text of the Readable Text tab, CleanLines over GetReadableText.
QString AnalyzerReadableText(const QString &source);

} // namespace pw
