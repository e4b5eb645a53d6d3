/*
 * Draws the small result icons by name with QPainter. Each known name maps to a function that
 * paints on a 16 by 16 transparent, antialiased pixmap. Each icon is kept in a static cache after
 * its first request. An unknown name gives an empty QIcon, and that empty icon is cached too.
 */
#include "result_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pw
{

namespace
{

constexpr int kSize = 16;

using Painter = void (*)(QPainter &);

void drawPage(QPainter &p)
{
    p.setPen(QPen(QColor(0x5A, 0x6B, 0x7D), 1));
    p.setBrush(Qt::white);
    // Half-pixel coordinates put one-pixel lines on pixel centres, so the antialiased edges stay
    // sharp.
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    p.setPen(QPen(QColor(0x2F, 0x80, 0xED), 1));
    // Three lines, at y 5, 8 and 11, each moved down by half a pixel.
    for (int y = 5; y <= 11; y += 3)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
}

void drawCircle(QPainter &p, const QColor &fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A 14 by 14 circle inside a one-pixel margin of the 16 pixel icon; the symbol is drawn over
    // it.
    p.drawEllipse(QRectF(1, 1, 14, 14));
}

void drawCheck(QPainter &p)
{
    drawCircle(p, QColor(0x2E, 0xA0, 0x43));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(4.5, 8.5);
    tick.lineTo(7, 11);
    tick.lineTo(11.5, 5);
    // No brush is set, so the open tick path is not filled.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void drawRedirection(QPainter &p)
{
    drawCircle(p, QColor(0x2F, 0x80, 0xED));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(4, 8), QPointF(11, 8));
    p.drawLine(QPointF(8.5, 5), QPointF(11.5, 8));
    p.drawLine(QPointF(8.5, 11), QPointF(11.5, 8));
}

void drawExclamation(QPainter &p)
{
    drawCircle(p, QColor(0xD9, 0x30, 0x25));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 4), QPointF(8, 9));
    // drawPoint with a round-capped 2 pixel pen gives a round dot.
    p.drawPoint(QPointF(8, 12));
}

void drawYellowError(QPainter &p)
{
    QPainterPath triangle;
    triangle.moveTo(8, 1);
    triangle.lineTo(15, 14.5);
    triangle.lineTo(1, 14.5);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0xB8, 0x86, 0x0B), 1));
    p.setBrush(QColor(0xF5, 0xC5, 0x18));
    p.drawPath(triangle);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
    p.drawPoint(QPointF(8, 12));
}

void drawArrow(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2F, 0x80, 0xED));
    QPainterPath arrow;
    arrow.moveTo(5, 3);
    arrow.lineTo(12, 8);
    arrow.lineTo(5, 13);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

Painter painterFor(const QString &name)
{
    static const QHash<QString, Painter> painters = {
        {QStringLiteral("html"), drawPage},
        {QStringLiteral("check-icon"), drawCheck},
        {QStringLiteral("redirection"), drawRedirection},
        {QStringLiteral("exclamation"), drawExclamation},
        {QStringLiteral("yellow-error"), drawYellowError},
        {QStringLiteral("arrow"), drawArrow},
    };
    // Returns nullptr for a name not in the table, so ResultIcon leaves that icon empty.
    return painters.value(name, nullptr);
}

} // namespace

QIcon ResultIcon(const QString &name)
{
    static QHash<QString, QIcon> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QIcon icon;
    if (Painter paint = painterFor(name)) {
        QPixmap pixmap(kSize, kSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        // The painter must end before the pixmap is turned into an icon.
        painter.end();
        icon = QIcon(pixmap);
    }
    cache.insert(name, icon);
    return icon;
}

} // namespace pw
