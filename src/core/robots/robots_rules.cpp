/*
 * Turns a robots.txt body into a list of Allow and Disallow patterns for one crawler, and answers
 * whether a path may be fetched. Parse reads the body line by line through SplitLine. User-agent
 * lines decide whether the rules that follow go to the crawler's own groups, to the "*" groups, or
 * to neither. Each pattern is stored in NormaliseRobotsPath form. decide normalises the asked path
 * the same way and keeps the longest pattern that Matches accepts. RobotsPathOf cuts a URL down to
 * path and query for allowsUrl.
 */
#include "robots/robots_rules.h"

#include <QList>
#include <algorithm>
#include <cctype>

namespace pw
{

namespace
{

bool IsUnreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Writes the byte as "%XY" in upper-case hex, so that "%2f" and "%2F" compare equal after
// normalising.
void AppendEscape(QByteArray &out, unsigned char byte)
{
    static const char hex[] = "0123456789ABCDEF";
    out.append('%');
    out.append(hex[byte >> 4]);
    out.append(hex[byte & 0x0F]);
}

// Whether path matches the pattern from its start: '*' matches any run, a final '$' the end.
bool Matches(QByteArrayView pattern, QByteArrayView path)
{
    // "$" only anchors at the very end; a "$" elsewhere is an ordinary character. Example: "/a*b$"
    // becomes "/a*b" with anchored set, and splits into the parts "/a" and "b".
    const bool anchored = pattern.endsWith('$');
    if (anchored)
        pattern.chop(1);
    // Splitting on '*' keeps empty parts. "*" alone gives two empty parts and so matches every
    // path; "/a*" gives "/a" and "" and so behaves as the prefix "/a".
    const QList<QByteArrayView> parts = [&] {
        QList<QByteArrayView> out;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= pattern.size(); ++i) {
            if (i == pattern.size() || pattern[i] == '*') {
                out.append(pattern.sliced(start, i - start));
                start = i + 1;
            }
        }
        return out;
    }();
    // The first part has no '*' before it, so it must sit at the very start of the path.
    if (!path.startsWith(parts.first()))
        return false;
    qsizetype at = parts.first().size();
    // Without '*' the pattern is a plain prefix: "/private" matches "/private/x", and "/private$"
    // matches only "/private" itself.
    if (parts.size() == 1)
        return !anchored || at == path.size();
    // Middle parts: leftmost occurrences, in order; the last part is placed at the end when
    // anchored, which is the only place it could match then.
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        // Taking the earliest occurrence of each middle part leaves the most room for the parts
        // after it.
        const qsizetype found = path.sliced(at).indexOf(parts[i]);
        if (found < 0)
            return false;
        at += found + parts[i].size();
    }
    const QByteArrayView last = parts.last();
    // The length check keeps the last part from overlapping what the earlier parts used. Example:
    // "/ab*b$" against "/ab" reaches at = 3, leaving 0 bytes for "b", so it does not match.
    if (anchored)
        return path.size() - at >= last.size() && path.endsWith(last);
    return path.sliced(at).indexOf(last) >= 0;
}

// The product token at the start of a user-agent line's value, lower-cased.
QByteArray AgentToken(QByteArrayView value)
{
    // Scanning stops at the first character outside letters, '_', '-' and '*'. So "Mozilla/5.0"
    // gives "mozilla", "*" gives "*", and a value that starts with a digit gives an empty token.
    qsizetype end = 0;
    while (end < value.size() && (std::isalpha(static_cast<unsigned char>(value[end])) ||
                                  value[end] == '_' || value[end] == '-' || value[end] == '*'))
        ++end;
    return value.first(end).toByteArray().toLower();
}

struct Line {
    QByteArray key; // lower-cased
    QByteArray value;
};

// "key: value" without comment and surrounding blanks; key empty for any other line.
Line SplitLine(QByteArrayView raw)
{
    // The comment is cut off before the colon is searched for, so a colon after a '#' never makes
    // a key.
    const qsizetype hash = raw.indexOf('#');
    if (hash >= 0)
        raw = raw.first(hash);
    const qsizetype colon = raw.indexOf(':');
    if (colon < 0)
        return {};
    return {raw.first(colon).trimmed().toByteArray().toLower(),
            raw.sliced(colon + 1).trimmed().toByteArray()};
}

} // namespace

QByteArray NormaliseRobotsPath(QByteArrayView path)
{
    QByteArray out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char c = path[i];
        // An escape needs two hex digits after the '%'. A lone '%', or one followed by anything
        // else, is printable and is copied as it stands.
        if (c == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 &&
            HexValue(path[i + 2]) >= 0) {
            // Example: "%7e" decodes to '~', which is unreserved and is written as "~". "%2f"
            // decodes to '/', which is reserved and is written back as "%2F", so an encoded slash
            // stays apart from a real one.
            const char decoded = char(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
            if (IsUnreserved(decoded))
                out.append(decoded);
            else
                AppendEscape(out, static_cast<unsigned char>(decoded));
            i += 2;
        } else if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            AppendEscape(out, static_cast<unsigned char>(c));
        } else {
            out.append(c);
        }
    }
    return out;
}

QByteArray RobotsPathOf(const QString &url)
{
    QByteArray bytes = url.toUtf8();
    // The fragment is cut before the scheme is searched for, so a "://" inside a fragment cannot
    // move the start.
    const qsizetype fragment = bytes.indexOf('#');
    if (fragment >= 0)
        bytes.truncate(fragment);
    qsizetype start = 0;
    const qsizetype scheme = bytes.indexOf("://");
    if (scheme >= 0) {
        start = bytes.size();
        for (qsizetype i = scheme + 3; i < bytes.size(); ++i) {
            if (bytes[i] == '/' || bytes[i] == '?') {
                start = i;
                break;
            }
        }
    }
    QByteArray path = bytes.mid(start);
    if (!path.startsWith('/'))
        path.prepend('/');
    return path;
}

QStringList RobotsProductTokens(const QString &userAgent)
{
    // The program's own token always comes first. The agent's first token is added only when it is
    // not empty, not "*" and not already present. Example: "Mozilla/5.0 (...)" gives pagewarden
    // and mozilla.
    QStringList tokens{QStringLiteral("pagewarden")};
    const QString first = AgentToken(userAgent.trimmed().toUtf8());
    if (!first.isEmpty() && first != QLatin1String("*") && !tokens.contains(first))
        tokens.append(first);
    return tokens;
}

RobotsRules RobotsRules::AllowAll()
{
    return {};
}

RobotsRules RobotsRules::DisallowAll()
{
    RobotsRules rules;
    rules.m_disallowAll = true;
    return rules;
}

RobotsRules RobotsRules::Parse(QByteArrayView text, const QStringList &productTokens)
{
    // Lines are read only inside this prefix, so a line cut at the limit is parsed as it stands.
    text = text.first(std::min(text.size(), kParsedBytes));
    QList<QByteArray> tokens;
    for (const QString &token : productTokens)
        tokens.append(token.toLower().toUtf8());

    RobotsRules mine;   // groups naming one of the tokens
    RobotsRules anyone; // groups for "*"
    bool foundMine = false;
    // The group being read: which of the two it feeds; a user-agent line after a rule line
    // starts a new group.
    bool groupIsMine = false;
    bool groupIsAnyone = false;
    bool inRules = false;
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineEnd = lineStart;
        // Lines end at '\n' or '\r', so "\r\n" yields an extra empty line. That line has no key
        // and is ignored, so blank lines never end a group.
        while (lineEnd < text.size() && text[lineEnd] != '\n' && text[lineEnd] != '\r')
            ++lineEnd;
        const Line line = SplitLine(text.sliced(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        if (line.key == "user-agent") {
            // Consecutive user-agent lines pile onto one group, which may feed both lists at once
            // (for example "*" together with "pagewarden").
            if (inRules) {
                groupIsMine = groupIsAnyone = false;
                inRules = false;
            }
            // Only the token at the start of the value counts, lower-cased, so "PageWarden/1.0"
            // matches the token pagewarden.
            const QByteArray agent = AgentToken(line.value);
            if (agent == "*")
                groupIsAnyone = true;
            else if (!agent.isEmpty() && tokens.contains(agent))
                groupIsMine = foundMine = true;
            continue;
        }
        const bool allow = line.key == "allow";
        if (allow || line.key == "disallow") {
            // A rule line closes the run of user-agent lines even when its value is empty, so the
            // next user-agent line starts a new group.
            inRules = true;
            if (line.value.isEmpty())
                continue; // an empty path matches nothing
            const Rule rule{NormaliseRobotsPath(line.value), allow};
            if (groupIsMine)
                mine.m_rules.push_back(rule);
            if (groupIsAnyone)
                anyone.m_rules.push_back(rule);
        } else if (line.key == "crawl-delay") {
            // Crawl-delay also closes the user-agent run. Keys such as Sitemap do not, and are
            // otherwise ignored.
            inRules = true;
            bool ok = false;
            const double delay = line.value.toDouble(&ok);
            if (!ok || delay <= 0)
                continue;
            if (groupIsMine)
                mine.m_crawlDelay = std::max(mine.m_crawlDelay, delay);
            if (groupIsAnyone)
                anyone.m_crawlDelay = std::max(anyone.m_crawlDelay, delay);
        }
    }
    // foundMine is set by the user-agent line alone. A group that names this crawler but holds no
    // rules therefore still wins over "*", and everything is allowed.
    return foundMine ? mine : anyone;
}

bool RobotsRules::allowed(QByteArrayView pathAndQuery) const
{
    return decide(pathAndQuery).allowed;
}

RobotsRules::Decision RobotsRules::decide(QByteArrayView pathAndQuery) const
{
    const QByteArray path = NormaliseRobotsPath(pathAndQuery);
    // Only the bare path counts: "/robots.txt?x" normalises to a different text and goes through
    // the rules.
    if (path == "/robots.txt")
        return {true, {}};
    if (m_disallowAll)
        return {false, QStringLiteral("robots.txt could not be had: everything disallowed")};
    qsizetype bestLength = -1;
    bool bestAllows = true;
    const Rule *best = nullptr;
    for (const Rule &rule : m_rules) {
        const qsizetype length = rule.pattern.size();
        // The length is that of the stored pattern, with any '*' and '$' counted. A shorter rule
        // cannot win, and an equal-length rule cannot change a verdict that already allows.
        if (length < bestLength || (length == bestLength && bestAllows))
            continue;
        if (Matches(rule.pattern, path)) {
            // Example: Disallow "/p" and then Allow "/p/x" against "/p/x/y". The first match sets
            // the length to 2 and blocks; the second, of length 4, allows. The path is allowed.
            bestAllows = length == bestLength ? (bestAllows || rule.allow) : rule.allow;
            bestLength = length;
            // best records only blocking matches, so it names the rule quoted when the final
            // verdict blocks.
            if (!bestAllows)
                best = &rule;
        }
    }
    // With no matching rule, bestAllows is still true and the path is allowed.
    if (bestAllows || !best)
        return {true, {}};
    // The rule is quoted in its normalised form, so "%2f" in the file shows as "%2F".
    return {false, QStringLiteral("Disallow: ") + QString::fromLatin1(best->pattern)};
}

bool RobotsRules::allowsUrl(const QString &url) const
{
    return allowed(RobotsPathOf(url));
}

} // namespace pw
