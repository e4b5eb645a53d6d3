/*
 * Maps the report font settings to Qt fonts and colours, and back again. Every font starts from
 * ReportFace, which falls back to an installed monospace face, and from a pixel height derived
 * from the point size. The measuring and dialog fonts carry the style bits, while the drawing font
 * is only regular or bold. Colours convert between QColor and the 00BBGGRR setting, and
 * system-colour numbers are looked up in the application palette.
 */
#include "report_font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace pw
{

QString ReportFace(const QString &name)
{
    // The fallback order is the named face when installed, then DejaVu Sans Mono, then the
    // system's fixed-pitch face; an empty name skips the first test.
    if (!name.isEmpty() && QFontDatabase::hasFamily(name))
        return name;
    const QString dejaVu = QStringLiteral("DejaVu Sans Mono");
    if (QFontDatabase::hasFamily(dejaVu))
        return dejaVu;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

int ReportFontPixelHeight(int pointSize)
{
    // Adding 36, half of 72, rounds to nearest: 10 points give (960 + 36) / 72 = 13, and 11 points
    // give 15. Sizes below 1 count as 10.
    const qint64 points = pointSize < 1 ? 10 : pointSize;
    // Rounded like the platform's MulDiv, and kept within what a page can show.
    const qint64 pixels = (points * 96 + 36) / 72;
    return int(std::clamp<qint64>(pixels, 1, 4000));
}

namespace
{

QFont BaseFont(const ReportFontSettings &settings)
{
    QFont font(ReportFace(settings.name));
    font.setPixelSize(ReportFontPixelHeight(settings.size));
    // The TypeWriter hint asks for a monospace substitute when the chosen family is not installed.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

QFont ReportMeasuringFont(const ReportFontSettings &settings)
{
    QFont font = BaseFont(settings);
    font.setBold(settings.style & ReportBold);
    font.setItalic(settings.style & ReportItalic);
    font.setUnderline(settings.style & ReportUnderline);
    font.setStrikeOut(settings.style & ReportStrikeOut);
    return font;
}

QFont ReportDrawingFont(const ReportFontSettings &settings, bool bold)
{
    QFont font = BaseFont(settings);
    font.setBold(bold);
    return font;
}

QFont ReportDialogFont(const ReportFontSettings &settings)
{
    QFont font(ReportFace(settings.name));
    // The same sizes the report draws: below 1 point the default, never beyond a page.
    font.setPointSize(settings.size < 1 ? 10 : std::min(settings.size, 3000));
    font.setBold(settings.style & ReportBold);
    font.setItalic(settings.style & ReportItalic);
    font.setUnderline(settings.style & ReportUnderline);
    font.setStrikeOut(settings.style & ReportStrikeOut);
    return font;
}

QColor ReportFontColor(qint32 setting)
{
    const quint32 value = quint32(setting);
    // A zero top byte means a plain colour stored as 00BBGGRR, so red comes from the low byte:
    // 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    if ((value & 0xFF000000u) == 0)
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    // A system colour: the few that make sense for text come from the palette, every other
    // number counts as window text.
    const QPalette palette = QGuiApplication::palette();
    // Only the low byte selects the system colour. The default setting's number 8 lands in the
    // default case, which is window text.
    switch (value & 0xFF) {
    case 5: // window
        return palette.color(QPalette::Window);
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 14: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 15: // button face
        return palette.color(QPalette::Button);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    default:
        return palette.color(QPalette::WindowText);
    }
}

qint32 ReportFontColorSetting(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // Alpha is dropped and the top byte stays 0, so the result always reads back as a plain
    // colour.
    return qint32(quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16);
}

ReportFontSettings ReportFontSettingsFrom(const QFont &font, const QColor &color, int charSet)
{
    ReportFontSettings settings;
    settings.name = font.family();
    // pointSize() is not positive for a font sized in pixels, so the pixel size is turned back
    // into points: 16 pixels give 12.
    settings.size =
        font.pointSize() > 0 ? font.pointSize() : int(std::lround(font.pixelSize() * 72.0 / 96.0));
    settings.color = ReportFontColorSetting(color);
    settings.charSet = charSet;
    settings.style = (font.bold() ? ReportBold : 0) | (font.italic() ? ReportItalic : 0) |
                     (font.underline() ? ReportUnderline : 0) |
                     (font.strikeOut() ? ReportStrikeOut : 0);
    return settings;
}

} // namespace pw
