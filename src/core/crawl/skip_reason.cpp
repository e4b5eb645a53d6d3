#include "crawl/skip_reason.h"

namespace pw
{

QString SkipKindName(SkipKind kind)
{
    switch (kind) {
    case SkipKind::IgnoredExtension:
        return QStringLiteral("ignored-extension");
    case SkipKind::IgnoredUrlMask:
        return QStringLiteral("ignored-url-mask");
    case SkipKind::Scheme:
        return QStringLiteral("scheme-not-crawled");
    case SkipKind::External:
        return QStringLiteral("external");
    case SkipKind::OutsideScope:
        return QStringLiteral("outside-scope");
    case SkipKind::UrlLimit:
        return QStringLiteral("url-limit");
    case SkipKind::RobotsTxt:
        return QStringLiteral("blocked-by-robots-txt");
    case SkipKind::RedirectOutsideScope:
        return QStringLiteral("redirect-outside-scope");
    }
    return {};
}

} // namespace pw
