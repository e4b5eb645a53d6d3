#pragma once

#include "audit/audit_message.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QUrl>
#include <vector>

class QFont;
class QPainter;
class QPalette;

namespace pw
{

// The pieces of a text with the addresses in it marked: each piece is plain text or an address.
struct TextPiece {
    QString text;
    bool address = false;
};
QList<TextPiece> SplitAddresses(const QString &text);

// The URL an address piece links to ("www." addresses get "http://").
QUrl AddressUrl(const QString &address);

// One stretch of a message as the audit pane draws it: a run's colour, and the address the
// stretch links to when it is one (drawn underlined).
struct AuditSpan {
    QString text;
    QColor color;
    QString href;
};
std::vector<AuditSpan> AuditLineSpans(const AuditLine &line);

// A message laid out on one unwrapped line in a font: drawn with its colours, links and the
// selected part, and asked what lies under a point.
class LaidAuditLine
{
  public:
    LaidAuditLine(const AuditLine &line, const QFont &font);

    const QString &text() const { return m_text; }
    qreal width() const;
    // The character boundary nearest to x (x from the line's left edge).
    qsizetype columnAt(qreal x) const;
    qreal xOf(qsizetype column) const;
    // The address of the link drawn at x, or empty.
    QString hrefAt(qreal x) const;
    // Draws at topLeft, characters [selectedFrom, selectedTo) as selected.
    void draw(QPainter &painter, QPointF topLeft, qsizetype selectedFrom, qsizetype selectedTo,
              const QPalette &palette) const;

  private:
    struct Link {
        qsizetype from = 0;
        qsizetype to = 0;
        QString href;
    };
    QString m_text;
    QTextLayout m_layout;
    std::vector<Link> m_links;
};

} // namespace pw
