#include "analyze/meta_tag_scan.h"

#include <QRegularExpression>

namespace pw
{

namespace
{

bool IsNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u':' || c == u'.';
}

// The attribute name that ends where group 1 ends: group 1 may have started in the middle of a
// hyphenated name, since \w stops at '-'.
QString WholeName(QStringView tag, qsizetype start, qsizetype end)
{
    while (start > 0 && IsNameCharacter(tag[start - 1]))
        --start;
    return tag.mid(start, end - start).toString();
}

} // namespace

std::vector<MetaTagRow> DisplayMetaTagsWithProperties(const QString &source, const QLocale &locale)
{
    // Built per call: a QRegularExpression is reentrant, not safe to share between threads.
    const QRegularExpression tagPattern(QStringLiteral("<meta\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression attributePattern(QStringLiteral("(\\w+)\\s*=\\s*([\"'])(.*?)\\2"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);

    std::vector<MetaTagRow> rows;
    auto tags = tagPattern.globalMatch(QStringView(source));
    while (tags.hasNext()) {
        const QStringView tag = tags.next().capturedView();
        QString key;
        QString value;
        auto attributes = attributePattern.globalMatch(tag);
        while (attributes.hasNext()) {
            const QRegularExpressionMatch match = attributes.next();
            const QString name =
                locale.toLower(WholeName(tag, match.capturedStart(1), match.capturedEnd(1)));
            if (name == u"name" || name == u"http-equiv" || name == u"property")
                key = match.captured(3);
            else if (name == u"content")
                value = match.captured(3);
        }
        if (!key.isEmpty())
            rows.push_back({key, value});
    }
    return rows;
}

} // namespace pw
