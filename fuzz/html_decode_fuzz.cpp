// Feeds arbitrary UTF-16 (lone surrogates included) to HtmlDecode and checks what must hold for
// any text: decoding never grows the text, and escaping every '&' first gives the text back.
#include "html/entities.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const QString decoded = pw::HtmlDecode(text);
    if (decoded.size() > text.size())
        std::abort();
    if (!text.contains(u'&') && decoded != text)
        std::abort();
    QString escaped = text;
    escaped.replace(u'&', QLatin1StringView("&amp;"));
    if (pw::HtmlDecode(escaped) != text)
        std::abort();
    return 0;
}
