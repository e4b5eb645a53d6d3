// Feeds ProcessLink and the URL helpers arbitrary URLs, pages, bases, extensions and masks.
// Input: one flag byte, then fields separated by 0xFF bytes; odd flag bytes read the fields as
// raw UTF-16 (so unpaired surrogates occur), even ones as UTF-8.
// Run with the dictionary beside it: process_link_fuzz -dict=fuzz/process_link.dict CORPUS_DIR
#include "crawl/process_link.h"
#include "urls/url_rules.h"
#include "urls/wildcard_mask.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace pw;

namespace
{

QString Decode(const uint8_t *data, size_t size, bool utf16)
{
    if (utf16)
        return QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

std::vector<QString> Fields(const uint8_t *data, size_t size, bool utf16)
{
    std::vector<QString> fields;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0xFF) {
            fields.push_back(Decode(data + start, i - start, utf16));
            start = i + 1;
        }
    }
    fields.resize(std::max<size_t>(fields.size(), 7));
    return fields;
}

// Checks that every admission is followed by the internal row of the same URL.
class CheckingSink : public LinkSink
{
  public:
    void AddLinkRow(const QString &link, const QString &, const QString &, const QString &,
                    const QString &typeWord) override
    {
        if (!pending.isNull() && (link != pending || typeWord != QLatin1StringView("Internal")))
            std::abort();
        pending = QString();
        ++rows;
    }
    void InternalListeyeEkle(const QString &url, qint32) override
    {
        if (!pending.isNull())
            std::abort();
        pending = url.isNull() ? QString("") : url;
    }

    QString pending;
    int rows = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const std::vector<QString> f = Fields(data + 1, size - 1, flags & 1);
    const QString &href = f[1];

    CrawlOptions options;
    options.startUrl = f[0];
    options.scope = (flags & 2) ? CrawlScope::Subdomain : CrawlScope::Domain;
    options.ignoreExtensions = f[5];
    options.ignoreUrlMasks = f[6];
    options.live->removeAnchors = (flags & 4) != 0;
    options.live->removeQueryString = (flags & 8) != 0;

    CheckingSink sink;
    const LinkProcessor processor(options, sink);
    const std::optional<InvalidMask> error =
        processor.ProcessLink(href, f[2], "dofollow", f[4], f[3], 1);
    if (!sink.pending.isNull() || sink.rows > 1 || (error && sink.rows != 0))
        std::abort();

    StripScheme(href);
    UrlHost(href);
    UrlSchemeHost(href);
    UrlOrigin(href);
    UrlRoot(href);
    PageBaseDirectory(href);
    DropLastSegments(href, flags >> 4);
    CountParentSteps(href);
    ResolveParentPath(href, f[2]);
    DomainOf(href);
    HasIgnoredExtension(href, f[5]);
    const WildcardMask mask(f[6]);
    if (mask.matches(href) && !mask.isValid())
        std::abort();
    return 0;
}
