#include "export/list_export.h"

namespace pw
{
namespace
{

TwoFormExport WithHeader(const QStringList &columns, QChar separator, qsizetype rows)
{
    TwoFormExport out;
    out.csvLines.reserve(rows + 1);
    out.plainLines.reserve(rows);
    out.csvLines << CsvHeader(columns, separator);
    return out;
}

} // namespace

QString GroupedListColumn(GroupedListKind kind)
{
    switch (kind) {
    case GroupedListKind::Titles:
        return QStringLiteral("Title");
    case GroupedListKind::Descriptions:
        return QStringLiteral("Description");
    case GroupedListKind::Anchors:
        return QStringLiteral("Anchor");
    case GroupedListKind::H1:
        return QStringLiteral("H1");
    case GroupedListKind::H2:
        return QStringLiteral("H2");
    case GroupedListKind::H3:
        return QStringLiteral("H3");
    case GroupedListKind::H4:
        return QStringLiteral("H4");
    }
    return {};
}

TwoFormExport LinksExport(const std::vector<TFoundlinks> &links, QChar separator)
{
    TwoFormExport out = WithHeader({QStringLiteral("Link"), QStringLiteral("Type"),
                                    QStringLiteral("Count"), QStringLiteral("Status_Code")},
                                   separator, qsizetype(links.size()));
    for (const TFoundlinks &link : links) {
        out.csvLines << CsvLine({link.FPage, link.FType, link.FCount, link.FResponse}, separator);
        out.plainLines << link.FPage;
    }
    return out;
}

TwoFormExport BacklinksExport(const std::vector<LinkSource> &sources, QChar separator)
{
    TwoFormExport out = WithHeader(
        {QStringLiteral("Source_URL"), QStringLiteral("Anchor_Text"), QStringLiteral("Follow")},
        separator, qsizetype(sources.size()));
    for (const LinkSource &source : sources) {
        out.csvLines << CsvLine({source.sourceUrl, source.anchorText, source.follow}, separator);
        out.plainLines << source.sourceUrl;
    }
    return out;
}

TwoFormExport GroupedListExport(GroupedListKind kind, const GroupedList &rows, QChar separator)
{
    TwoFormExport out = WithHeader({GroupedListColumn(kind), QStringLiteral("Count")}, separator,
                                   qsizetype(rows.size()));
    for (const GroupedEntry &row : rows) {
        out.csvLines << CsvLine({row.caption, row.occurrence}, separator);
        out.plainLines << row.caption;
    }
    return out;
}

TwoFormExport CategoriesExport(const QStringList &categories, QChar separator)
{
    TwoFormExport out =
        WithHeader({QStringLiteral("Category")}, separator, qsizetype(categories.size()));
    for (const QString &category : categories) {
        out.csvLines << CsvField(category, separator);
        out.plainLines << category;
    }
    return out;
}

QByteArray TwoFormFileBytes(const QString &fileName, const TwoFormExport &lists)
{
    return TextFileBytes(LowerExtension(fileName) == QLatin1String(".csv") ? lists.csvLines
                                                                           : lists.plainLines);
}

} // namespace pw
