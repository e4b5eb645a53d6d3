#pragma once

#include <QString>
#include <QStringView>
#include <functional>

namespace pw
{

// Follow types recorded with a link.
namespace FollowType
{
inline constexpr QLatin1StringView DoFollow("dofollow");
inline constexpr QLatin1StringView NoFollow("NOFOLLOW");
inline constexpr QLatin1StringView Sponsored("SPONSORED");
inline constexpr QLatin1StringView Ugc("UGC");
// The word as a string shared by every link that carries it (no copy per link).
QString Text(QLatin1StringView followType);
} // namespace FollowType

// One link a scanner found in a page, before ProcessLink resolves it.
struct FoundLink {
    QString href;
    QString anchorText;
    QString followType;

    friend bool operator==(const FoundLink &, const FoundLink &) = default;
};

// Receives the found links in order; returning false ends the scan.
using FoundLinkVisitor = std::function<bool(const FoundLink &)>;

// A page's HTML with its lower-cased copy, made once and shared by the scanners. Positions in the
// two are the same. The html must outlive this object.
struct PageHtml {
    explicit PageHtml(QStringView page);

    QStringView html;
    QString lower;
};

} // namespace pw
