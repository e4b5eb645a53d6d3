#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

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

    // The position of the first tag opener ("<a ", "</a>": it must begin with '<') at or after
    // from, or -1. What lower.indexOf(opener, from) gives, from the list of '<' positions rather
    // than a search of the page for every call.
    qsizetype findOpener(QStringView opener, qsizetype from) const;

    QStringView html;
    QString lower;
    // Positions of '<', ascending; none from inside a script, a style sheet or a comment, so no
    // opener is found there.
    std::vector<qsizetype> angles;
};

} // namespace pw
