// Feeds arbitrary pages to the readable-text and page-field functions. The first byte chooses
// how the rest is read: as UTF-8 (what the fetcher hands over) or as raw UTF-16 (lone
// surrogates, NUL units). Checks that the regex stripper removes exactly what the plain
// pattern removes, and that CleanLines is stable.
#include "crawl/page_fields.h"
#include "html/browser_text.h"
#include "html/entities.h"
#include "html/markup.h"
#include "html/markup_regex.h"
#include "html/readable_text.h"

#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{

bool IsWellFormedUtf16(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

// The plain pattern run directly; false when the engine gave up on its own backtracking.
bool RemoveWithPlainRegex(const QString &html, QString &out)
{
    static const QRegularExpression markup(QString(pw::MarkupRemovalPattern()),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString text = pw::ReplaceLineBreakTags(html);
    QString kept;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QRegularExpressionMatch m = markup.match(text, pos);
        if (!m.isValid())
            return false;
        if (!m.hasMatch())
            break;
        kept += QStringView(text).sliced(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
    }
    kept += QStringView(text).sliced(pos);
    out = pw::HtmlDecode(kept);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const QString html = data[0] & 1 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(rest),
                                                          qsizetype((size - 1) / 2))
                                     : QString::fromUtf8(rest, qsizetype(size - 1));

    const QString readable = pw::GetReadableText(html);
    if (!readable.isEmpty() && !readable.endsWith(QLatin1StringView("\r\n")))
        std::abort();
    const QString clean = pw::CleanLines(readable);
    if (pw::CleanLines(clean) != clean)
        std::abort();
    pw::CountWords(clean);
    if (pw::ContentHash(clean).size() != 40)
        std::abort();

    pw::ExtractTextByBrowser(html);
    pw::ComputePageFields(html, data[0] & 2);

    QString plain;
    if (IsWellFormedUtf16(html) && RemoveWithPlainRegex(html, plain) &&
        pw::StripMarkupByRegex(html) != plain)
        std::abort();
    return 0;
}
