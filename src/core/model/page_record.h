#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace pw
{

// One TAGS row: "H1".."H4" and one heading line, untrimmed.
struct HeadingRow {
    QString tag;
    QString value;
};

// Everything StorePage writes for a page besides the values handed to it.
struct PageFields {
    QString title;                       // PageTitle, decoded, on one line
    QString description;                 // MetaDescription, decoded, on one line
    std::array<QStringList, 4> headings; // the H1..H4 lines
    QString h1Tag;                       // the H1 lines, CR LF after each, trimmed as a whole
    std::vector<HeadingRow> headingRows; // the lines that are not blank, H1 first
};

} // namespace pw
