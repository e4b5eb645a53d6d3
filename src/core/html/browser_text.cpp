/*
 * Prepares a page's HTML for the parser in HtmlDocument, then returns the text that the document's
 * body renders.
 */
#include "html/browser_text.h"

#include "html/html_document.h"
#include "text/ascii_text.h"

namespace pw
{

namespace
{

const QLatin1StringView
    kCompatibilityMeta(R"(<meta http-equiv="x-ua-compatible" content="ie=edge,chrome=1"/>)");
static_assert(sizeof(R"(<meta http-equiv="x-ua-compatible" content="ie=edge,chrome=1"/>)") - 1 ==
              63);

QString PrepareForEngine(const QString &html)
{
    // The search runs on a lower-cased copy; AsciiLower keeps every index, so positions found in
    // it slice the original html.
    const QString lower = AsciiLower(html);
    const qsizetype htmlEnd = lower.indexOf(QLatin1StringView("</html>"));
    // Adding 7, the length of "</html>", keeps the closing tag itself in the cut text.
    const qsizetype length = htmlEnd < 0 ? html.size() : htmlEnd + 7;

    QString out;
    out.reserve(length);
    qsizetype pos = 0;
    for (qsizetype meta = lower.indexOf(kCompatibilityMeta);
         meta >= 0 && meta + kCompatibilityMeta.size() <= length;
         meta = lower.indexOf(kCompatibilityMeta, pos)) {
        out.append(QStringView(html).sliced(pos, meta - pos));
        pos = meta + kCompatibilityMeta.size();
    }
    out.append(QStringView(html).sliced(pos, length - pos));
    return out;
}

} // namespace

QString ExtractTextByBrowser(const QString &html)
{
    const HtmlDocument document(PrepareForEngine(html));
    QString text = document.body().renderedText();
    text.remove(QChar(0x00AD));
    return text;
}

} // namespace pw
