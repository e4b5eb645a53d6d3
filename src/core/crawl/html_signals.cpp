/*
 * Reads per-page SEO signals from the start tags of link, meta and img elements: images without an
 * alt attribute, meta robots and googlebot directives, the first canonical link and the count of
 * hreflang alternates. ScanHtmlSignals walks the page's list of '<' positions, TagNameAt picks out
 * the three tag names, and ReadTag parses only the needed attributes and reports where the tag
 * ends, so later '<' inside that tag are passed over. CanonicalFromLinkHeader separately takes a
 * canonical target from an HTTP Link header.
 */
#include "crawl/html_signals.h"

#include "html/entities.h"

#include <algorithm>

namespace pw
{

namespace
{

bool IsSpace(QChar c)
{
    // These are the five blanks that separate attributes; other whitespace stays part of a name or
    // value.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The attributes of a start tag that the scan reads; a missing one is a null string.
struct TagAttributes {
    QString name, content, rel, href, hreflang, alt, src;
};

QString AttributeValue(QStringView written)
{
    // Decoding runs only when a '&' is present; otherwise the view is copied as written.
    return written.contains(u'&') ? HtmlDecode(written) : written.toString();
}

// Reads the start tag at pos; *end is set past its '>'. Names are compared lower-cased, values
// keep their case with character references decoded. The first of two equal names counts.
TagAttributes ReadTag(const PageHtml &page, qsizetype pos, qsizetype *end)
{
    TagAttributes tag;
    const QStringView lower = page.lower;
    const qsizetype size = lower.size();
    // Skips the tag name, which the caller has already matched.
    qsizetype i = pos + 1;
    while (i < size && !IsSpace(lower[i]) && lower[i] != u'>' && lower[i] != u'/')
        ++i; // the tag name
    while (i < size) {
        while (i < size && (IsSpace(lower[i]) || lower[i] == u'/'))
            ++i;
        if (i >= size || lower[i] == u'>')
            break;
        const qsizetype nameStart = i;
        while (i < size && !IsSpace(lower[i]) && lower[i] != u'=' && lower[i] != u'>' &&
               lower[i] != u'/')
            ++i;
        const QStringView name = lower.sliced(nameStart, i - nameStart);
        while (i < size && IsSpace(lower[i]))
            ++i;
        // An attribute without '=' gets an empty value, so a bare alt still counts as present.
        QStringView written(u"");
        if (i < size && lower[i] == u'=') {
            ++i;
            while (i < size && IsSpace(lower[i]))
                ++i;
            qsizetype valueStart = i;
            qsizetype valueEnd = i;
            if (i < size && (lower[i] == u'"' || lower[i] == u'\'')) {
                valueStart = i + 1;
                // A quoted value ends at the next matching quote; an unterminated one runs to the
                // end of the page.
                valueEnd = lower.indexOf(lower[i], valueStart);
                if (valueEnd < 0)
                    valueEnd = size;
                i = valueEnd + 1;
            } else {
                while (i < size && !IsSpace(lower[i]) && lower[i] != u'>')
                    ++i;
                valueEnd = i;
            }
            // The value is sliced from the original html, which shares positions with lower, so it
            // keeps its case.
            written = page.html.sliced(valueStart, valueEnd - valueStart);
        }
        QString *slot = name == u"name"       ? &tag.name
                        : name == u"content"  ? &tag.content
                        : name == u"rel"      ? &tag.rel
                        : name == u"href"     ? &tag.href
                        : name == u"hreflang" ? &tag.hreflang
                        : name == u"alt"      ? &tag.alt
                        : name == u"src"      ? &tag.src
                                              : nullptr;
        // Only null slots are filled, so the first of two equal names wins; an empty value becomes
        // "" so that it is told apart from a missing attribute.
        if (slot && slot->isNull())
            *slot = written.isEmpty() ? QStringLiteral("") : AttributeValue(written);
    }
    *end = i + 1;
    return tag;
}

// Whether a space-separated list (a rel value) holds the word, without case.
bool HasWord(const QString &list, QLatin1StringView word)
{
    // The list is split only on spaces; rel="Alternate Canonical" matches "canonical" because the
    // comparison ignores case.
    const QStringList words = list.split(u' ', Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(), [&](const QString &w) {
        return w.trimmed().compare(word, Qt::CaseInsensitive) == 0;
    });
}

// The tag name at a '<': "link", "meta" or "img" when followed by a blank, '/' or '>'.
QStringView TagNameAt(QStringView lower, qsizetype pos)
{
    for (QStringView name : {QStringView(u"link"), QStringView(u"meta"), QStringView(u"img")}) {
        const qsizetype after = pos + 1 + name.size();
        // The name must be followed by a blank, '/' or '>', so "<img/>" matches and "<linkx" does
        // not.
        if (after < lower.size() && lower.sliced(pos + 1, name.size()) == name &&
            (IsSpace(lower[after]) || lower[after] == u'/' || lower[after] == u'>'))
            return name;
    }
    return {};
}

} // namespace

HtmlSignals ScanHtmlSignals(const PageHtml &page)
{
    HtmlSignals found;
    qsizetype resumeAt = 0;
    for (const qsizetype pos : page.angles) {
        // resumeAt passes over every '<' inside the tag just read, such as one in an attribute
        // value.
        if (pos < resumeAt)
            continue;
        const QStringView name = TagNameAt(page.lower, pos);
        if (name.isEmpty())
            continue;
        const TagAttributes tag = ReadTag(page, pos, &resumeAt);
        if (name == u"img") {
            // An img without an alt attribute adds its trimmed src; alt="" is present and adds
            // nothing.
            if (tag.alt.isNull())
                found.imagesWithoutAlt.append(tag.src.trimmed());
        } else if (name == u"meta") {
            const QString metaName = tag.name.trimmed().toLower();
            if (metaName == QLatin1String("robots") || metaName == QLatin1String("googlebot"))
                found.metaRobots.append(tag.content.trimmed());
        } else if (!tag.rel.isNull()) {
            if (found.canonical.isEmpty() && HasWord(tag.rel, QLatin1StringView("canonical")))
                found.canonical = tag.href.trimmed();
            else if (!tag.hreflang.isNull() && HasWord(tag.rel, QLatin1StringView("alternate")))
                ++found.hreflangCount;
        }
    }
    return found;
}

QString CanonicalFromLinkHeader(const QString &linkHeader)
{
    // Entries are "<target>; param; param", separated by commas outside the angle brackets.
    qsizetype pos = 0;
    while ((pos = linkHeader.indexOf(u'<', pos)) >= 0) {
        const qsizetype close = linkHeader.indexOf(u'>', pos);
        if (close < 0)
            break;
        const QString target = linkHeader.sliced(pos + 1, close - pos - 1).trimmed();
        qsizetype next = linkHeader.indexOf(u'<', close);
        // An entry's parameters run from after its '>' to the next '<', or to the end of the
        // header.
        const QString params =
            linkHeader.sliced(close + 1, (next < 0 ? linkHeader.size() : next) - close - 1);
        for (const QString &param : params.split(u';', Qt::SkipEmptyParts)) {
            const qsizetype eq = param.indexOf(u'=');
            if (eq < 0 ||
                param.left(eq).trimmed().compare(QLatin1String("rel"), Qt::CaseInsensitive) != 0)
                continue;
            QString value = param.mid(eq + 1).trimmed();
            value.remove(u'"');
            if (HasWord(value, QLatin1StringView("canonical")))
                return target;
        }
        pos = close + 1;
    }
    return {};
}

} // namespace pw
