#pragma once

#include "export/export_file.h"
#include "export/export_lookup.h"
#include "model/records.h"
#include "model/result_snapshot.h"

#include <QChar>
#include <QStringList>
#include <vector>

namespace pw
{

// Both forms of a list export, built before the file name is known.
struct TwoFormExport {
    QStringList csvLines;   // header first
    QStringList plainLines; // first value of each row, unchanged
};

enum class GroupedListKind { Titles, Descriptions, Anchors, H1, H2, H3, H4 };

// First column name of a grouped list's CSV header: "Title", "Description", "Anchor", "H1".."H4".
QString GroupedListColumn(GroupedListKind kind);

TwoFormExport LinksExport(const std::vector<TFoundlinks> &links, QChar separator);
TwoFormExport BacklinksExport(const std::vector<LinkSource> &sources, QChar separator);
TwoFormExport GroupedListExport(GroupedListKind kind, const GroupedList &rows, QChar separator);
TwoFormExport CategoriesExport(const QStringList &categories, QChar separator);

// ".csv" (any case) writes the CSV lines; every other name the plain lines.
QByteArray TwoFormFileBytes(const QString &fileName, const TwoFormExport &lists);

} // namespace pw
