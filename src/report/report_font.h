#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace pw
{

// The report font as the settings keys "ReportFontName", "ReportFontSize", "ReportFontColor",
// "ReportFontCharSet" and "ReportFontStyle" hold it.
struct ReportFontSettings {
    QString name = QStringLiteral("Consolas");
    int size = 10;            // points
    qint32 color = -16777208; // 00BBGGRR, or FF0000nn for system colour nn (here: window text)
    int charSet = 1;          // kept for the settings file; fonts here choose glyphs themselves
    int style = 0;            // 1 bold, 2 italic, 4 underline, 8 strike-out
};

enum ReportFontStyleBit {
    ReportBold = 1,
    ReportItalic = 2,
    ReportUnderline = 4,
    ReportStrikeOut = 8
};

// The face the report draws with: the named one when it is installed, otherwise an installed
// monospace face (DejaVu Sans Mono where present). The settings keep the name the user chose.
QString ReportFace(const QString &name);

// Height of the font's characters in canvas units (96 per inch): points * 96 / 72, rounded. Sizes
// below 1 point count as the default 10.
int ReportFontPixelHeight(int pointSize);

// The font every width and height of the report is measured with: face, size and style.
QFont ReportMeasuringFont(const ReportFontSettings &settings);

// The font lines are drawn with: face and size only, regular or bold.
QFont ReportDrawingFont(const ReportFontSettings &settings, bool bold);

// The text colour a "ReportFontColor" value stands for.
QColor ReportFontColor(qint32 setting);
// The "ReportFontColor" value of a colour: 00BBGGRR.
qint32 ReportFontColorSetting(const QColor &color);

// The report font as a font dialog and the report settings window show it: the face drawn,
// the size in points, and every style bit.
QFont ReportDialogFont(const ReportFontSettings &settings);

// The settings of a font chosen in a font dialog, with the chosen colour; the character set is
// carried over unchanged.
ReportFontSettings ReportFontSettingsFrom(const QFont &font, const QColor &color, int charSet);

} // namespace pw
