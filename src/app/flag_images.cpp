/*
 * Paints small flag pixmaps in code: each known image name maps to a Paint closure that draws in
 * 24 by 16 pixel units. The helpers bands, nordicCross, disc and with build these closures, with
 * layering a mark over a base. FlagImage looks up the closure, falls back to a grey question-mark
 * flag for any other name, adds a faint frame and caches the result per name.
 */
#include "flag_images.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>
#include <vector>

namespace pw
{

namespace
{

// 24 by 16: every painter works in these pixel units.
constexpr qreal kW = kFlagSize.width();
constexpr qreal kH = kFlagSize.height();

using Paint = std::function<void(QPainter &)>;

QColor rgb(unsigned value)
{
    return QColor::fromRgb(QRgb(value));
}

// Bands of equal size, top to bottom or left to right; a band may be given twice to be wider.
Paint bands(std::vector<unsigned> colors, bool vertical = false)
{
    return [colors = std::move(colors), vertical](QPainter &p) {
        // With three horizontal colours the step is 16/3 ≈ 5.33. Each band is drawn 0.5 longer
        // than its step, so antialiased edges of neighbours overlap instead of leaving a light
        // seam; the last overhang falls outside the pixmap. A colour listed twice spans two steps,
        // as the middle colour of "es" covers 8 of 16.
        const qreal step = (vertical ? kW : kH) / qreal(colors.size());
        for (size_t i = 0; i < colors.size(); ++i) {
            const qreal at = step * qreal(i);
            p.fillRect(vertical ? QRectF(at, 0, step + 0.5, kH) : QRectF(0, at, kW, step + 0.5),
                       rgb(colors[i]));
        }
    };
}

Paint nordicCross(unsigned field, unsigned cross)
{
    return [field, cross](QPainter &p) {
        p.fillRect(QRectF(0, 0, kW, kH), rgb(field));
        // A vertical bar at x 7 to 11 and a horizontal one at y 6 to 10, both full length, so the
        // crossing sits left of centre.
        p.fillRect(QRectF(7, 0, 4, kH), rgb(cross));
        p.fillRect(QRectF(0, 6, kW, 4), rgb(cross));
    };
}

// A field with a disc: centre and radius in flag units.
Paint disc(unsigned field, unsigned color, QPointF centre, qreal radius)
{
    // Captures by value, since the closure outlives the call and is kept in the static table.
    return [=](QPainter &p) {
        p.fillRect(QRectF(0, 0, kW, kH), rgb(field));
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(color));
        p.drawEllipse(centre, radius, radius);
    };
}

// Another painting over a base, for the flags made of bands and a mark.
Paint with(Paint base, Paint mark)
{
    return [base = std::move(base), mark = std::move(mark)](QPainter &p) {
        base(p);
        // Marks are filled without an outline unless the mark sets its own pen, as "il" does for
        // its outlined triangles.
        p.setPen(Qt::NoPen);
        mark(p);
    };
}

void plainFlag(QPainter &p)
{
    // A blue flag on a pole: English stands for no single country.
    p.fillRect(QRectF(0, 0, kW, kH), rgb(0xF4F6F8));
    // The pole spans x 2 to 4 from y 1 to the bottom; the cloth starts at its right edge, x 4.
    p.fillRect(QRectF(2, 1, 2, kH - 1), rgb(0x6B7785));
    QPainterPath cloth;
    cloth.moveTo(4, 1.5);
    // Both long edges are cubic curves bent the same way, so the cloth appears to wave; it ends at
    // x 22, two pixels short of the right edge.
    cloth.cubicTo(10, -0.5, 15, 4.5, 22, 2);
    cloth.lineTo(22, 10);
    cloth.cubicTo(15, 12.5, 10, 7.5, 4, 9.5);
    cloth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x2F6FD0));
    p.drawPath(cloth);
}

void unknownFlag(QPainter &p)
{
    p.fillRect(QRectF(0, 0, kW, kH), rgb(0xD5D9DE));
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(rgb(0x4A5561));
    p.drawText(QRectF(0, 0, kW, kH), Qt::AlignCenter, QStringLiteral("?"));
}

const QHash<QString, Paint> &painters()
{
    // Built on the first call and kept for the program's life; each value is a closure holding the
    // colours and geometry its helper captured.
    static const QHash<QString, Paint> table = {
        {QStringLiteral("flag"), plainFlag},
        {QStringLiteral("de"), bands({0x000000, 0xDD0000, 0xFFCE00})},
        {QStringLiteral("fr"), bands({0x0055A4, 0xFFFFFF, 0xEF4135}, true)},
        {QStringLiteral("it"), bands({0x009246, 0xFFFFFF, 0xCE2B37}, true)},
        {QStringLiteral("ro"), bands({0x002B7F, 0xFCD116, 0xCE1126}, true)},
        {QStringLiteral("nl"), bands({0xAE1C28, 0xFFFFFF, 0x21468B})},
        {QStringLiteral("ru"), bands({0xFFFFFF, 0x0039A6, 0xD52B1E})},
        {QStringLiteral("bg"), bands({0xFFFFFF, 0x00966E, 0xD62612})},
        {QStringLiteral("hu"), bands({0xCD2A3E, 0xFFFFFF, 0x436F4D})},
        {QStringLiteral("ir"), bands({0x239F40, 0xFFFFFF, 0xDA0000})},
        {QStringLiteral("pl"), bands({0xFFFFFF, 0xDC143C})},
        {QStringLiteral("ua"), bands({0x0057B7, 0xFFD700})},
        {QStringLiteral("es"), bands({0xAA151B, 0xF1BF00, 0xF1BF00, 0xAA151B})},
        {QStringLiteral("si"), with(bands({0xFFFFFF, 0x0000FF, 0xFF0000}),
                                    [](QPainter &p) {
                                        p.setBrush(rgb(0x0000FF));
                                        p.drawRect(QRectF(5, 3, 4, 6));
                                    })},
        {QStringLiteral("sk"), with(bands({0xFFFFFF, 0x0B4EA2, 0xEE1C25}),
                                    [](QPainter &p) {
                                        p.setBrush(rgb(0xEE1C25));
                                        p.drawRect(QRectF(5, 4, 5, 8));
                                    })},
        {QStringLiteral("fi"), nordicCross(0xFFFFFF, 0x002F6C)},
        {QStringLiteral("se"), nordicCross(0x006AA7, 0xFECC00)},
        {QStringLiteral("jp"), disc(0xFFFFFF, 0xBC002D, {12, 8}, 4.5)},
        {QStringLiteral("kr"), disc(0xFFFFFF, 0xCD2E3A, {12, 8}, 4.5)},
        {QStringLiteral("al"), disc(0xE41E20, 0x000000, {12, 8}, 4)},
        {QStringLiteral("vi"), disc(0xDA251D, 0xFFFF00, {12, 8}, 4)},
        {QStringLiteral("cn"), disc(0xDE2910, 0xFFDE00, {5, 4.5}, 2.5)},
        {QStringLiteral("tw"), with(bands({0xFE0000}),
                                    [](QPainter &p) {
                                        p.setBrush(rgb(0x000095));
                                        p.drawRect(QRectF(0, 0, 12, 8));
                                        p.setBrush(Qt::white);
                                        p.drawEllipse(QPointF(6, 4), 2.5, 2.5);
                                    })},
        {QStringLiteral("pt"), with(bands({0x006600, 0x006600, 0xFF0000, 0xFF0000, 0xFF0000}, true),
                                    [](QPainter &p) {
                                        p.setBrush(rgb(0xFFCC00));
                                        p.drawEllipse(QPointF(9.6, 8), 3, 3);
                                    })},
        {QStringLiteral("tr"), with(bands({0xE30A17}),
                                    [](QPainter &p) {
                                        p.setBrush(Qt::white);
                                        p.drawEllipse(QPointF(9, 8), 4, 4);
                                        // A second disc in the field colour, shifted right over
                                        // the white one, leaves only a white crescent on the left.
                                        p.setBrush(rgb(0xE30A17));
                                        p.drawEllipse(QPointF(10.2, 8), 3.2, 3.2);
                                        p.setBrush(Qt::white);
                                        p.drawEllipse(QPointF(15.5, 8), 1.5, 1.5);
                                    })},
        {QStringLiteral("sa"), with(bands({0x006C35}),
                                    [](QPainter &p) {
                                        p.setBrush(Qt::white);
                                        p.drawRect(QRectF(5, 9, 14, 1.5));
                                        p.drawRect(QRectF(6, 4, 12, 3));
                                    })},
        {QStringLiteral("cz"), with(bands({0xFFFFFF, 0xD7141A}),
                                    [](QPainter &p) {
                                        p.setBrush(rgb(0x11457E));
                                        // A triangle from both left corners to the centre point
                                        // (12, 8).
                                        p.drawPolygon(QPolygonF({{0, 0}, {12, 8}, {0, 16}}));
                                    })},
        {QStringLiteral("gr"), with(bands({0x0D5EAF, 0xFFFFFF, 0x0D5EAF, 0xFFFFFF, 0x0D5EAF,
                                           0xFFFFFF, 0x0D5EAF, 0xFFFFFF, 0x0D5EAF}),
                                    [](QPainter &p) {
                                        // Nine bands of 16/9 ≈ 1.78 each; the 9 by 9 square covers
                                        // the first five, and the two strips 2 wide at 3.5 cross
                                        // at 4.5, its centre.
                                        p.setBrush(rgb(0x0D5EAF));
                                        p.drawRect(QRectF(0, 0, 9, 9));
                                        p.setBrush(Qt::white);
                                        p.drawRect(QRectF(3.5, 0, 2, 9));
                                        p.drawRect(QRectF(0, 3.5, 9, 2));
                                    })},
        {QStringLiteral("il"), with(bands({0xFFFFFF}),
                                    [](QPainter &p) {
                                        p.setBrush(rgb(0x0038B8));
                                        p.drawRect(QRectF(0, 1.5, kW, 2));
                                        p.drawRect(QRectF(0, 12.5, kW, 2));
                                        p.setBrush(Qt::NoBrush);
                                        p.setPen(QPen(rgb(0x0038B8), 1));
                                        // Two outlined triangles, one pointing up and one down,
                                        // overlapping around y 8.
                                        p.drawPolygon(QPolygonF({{12, 5}, {15, 10}, {9, 10}}));
                                        p.drawPolygon(QPolygonF({{12, 11}, {15, 6}, {9, 6}}));
                                    })},
        {QStringLiteral("br"),
         with(bands({0x009C3B}),
              [](QPainter &p) {
                  p.setBrush(rgb(0xFFDF00));
                  p.drawPolygon(QPolygonF({{12, 2}, {22, 8}, {12, 14}, {2, 8}}));
                  p.setBrush(rgb(0x002776));
                  p.drawEllipse(QPointF(12, 8), 3.5, 3.5);
              })},
    };
    return table;
}

} // namespace

QPixmap FlagImage(const QString &imageName)
{
    // Keyed by the name asked for, unknown names included, so each distinct name is painted once
    // and later calls return the stored pixmap.
    static QHash<QString, QPixmap> cache;
    const auto cached = cache.constFind(imageName);
    if (cached != cache.constEnd())
        return *cached;

    QPixmap image(kFlagSize);
    // Transparent first, so any pixel a painter leaves untouched stays see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto painter = painters().constFind(imageName);
    if (painter != painters().constEnd())
        (*painter)(p);
    else
        unknownFlag(p);
    // A thin frame, so white bands stand out from a white list.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Black at alpha 60 of 255, a faint line over any band colour.
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(Qt::NoBrush);
    // Without antialiasing a 1-pixel pen covers one pixel past the rectangle's right and bottom,
    // so 23 by 15 puts the frame on pixels 0 to 23 and 0 to 15.
    p.drawRect(QRect(0, 0, kFlagSize.width() - 1, kFlagSize.height() - 1));
    // Ends painting before the pixmap is copied into the cache and returned.
    p.end();
    cache.insert(imageName, image);
    return image;
}

} // namespace pw
