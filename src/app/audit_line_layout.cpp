/*
 * Splits audit text runs into plain and address pieces and lays out one audit line as a single
 * unwrapped QTextLayout line with colours and underlined links. SplitAddresses feeds
 * AuditLineSpans, which gives coloured spans with an href for addresses. LaidAuditLine joins the
 * spans, records each link's column range, then serves width, column and link hit tests and draws
 * with a selection overlay.
 */
#include "audit_line_layout.h"

#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QTextLine>

namespace pw
{

namespace
{

// What the rich-text box of the home platform detects as an address: a scheme with "//", a
// mailto address, or a host starting with "www.".
const QRegularExpression &addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:\\b[a-zA-Z][a-zA-Z0-9+.-]*://|\\bmailto:|\\bwww\\.)[^\\s<>\"]+"));
    return pattern;
}

} // namespace

QList<TextPiece> SplitAddresses(const QString &text)
{
    QList<TextPiece> pieces;
    qsizetype at = 0;
    auto matches = addressPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString address = match.captured();
        // Punctuation that ends a sentence is not part of the address.
        while (!address.isEmpty() && QStringLiteral(".,;:!?'").contains(address.back()))
            address.chop(1);
        const qsizetype start = match.capturedStart();
        if (start > at)
            pieces.append({text.mid(at, start - at), false});
        pieces.append({address, true});
        // at advances only by the trimmed length, so the chopped characters fall into the
        // following plain text.
        at = start + address.size();
    }
    if (at < text.size())
        pieces.append({text.mid(at), false});
    return pieces;
}

QUrl AddressUrl(const QString &address)
{
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + address, QUrl::TolerantMode);
    return QUrl(address, QUrl::TolerantMode);
}

std::vector<AuditSpan> AuditLineSpans(const AuditLine &line)
{
    std::vector<AuditSpan> spans;
    for (const AuditRun &run : line.runs) {
        // QColor::fromRgb ignores the alpha byte, so every span is opaque.
        const QColor color = QColor::fromRgb(QRgb(quint32(run.color)));
        for (const TextPiece &piece : SplitAddresses(run.text))
            spans.push_back(
                {piece.text, color, piece.address ? AddressUrl(piece.text).toString() : QString()});
    }
    return spans;
}

LaidAuditLine::LaidAuditLine(const AuditLine &line, const QFont &font)
{
    QList<QTextLayout::FormatRange> formats;
    for (AuditSpan &span : AuditLineSpans(line)) {
        QTextLayout::FormatRange range;
        range.start = int(m_text.size());
        range.length = int(span.text.size());
        range.format.setForeground(span.color);
        if (!span.href.isEmpty()) {
            range.format.setFontUnderline(true);
            // The link keeps the half-open column range [from, to) it takes in the joined text.
            m_links.push_back(
                {m_text.size(), m_text.size() + span.text.size(), std::move(span.href)});
        }
        m_text += span.text;
        formats.append(range);
    }
    m_layout.setText(m_text);
    m_layout.setFont(font);
    m_layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    QTextLine textLine = m_layout.createLine();
    // Checked before use, since createLine can return an invalid line.
    if (textLine.isValid())
        textLine.setPosition({0, 0});
    m_layout.endLayout();
}

qreal LaidAuditLine::width() const
{
    // With no line laid out, the width is 0.
    return m_layout.lineCount() > 0 ? m_layout.lineAt(0).naturalTextWidth() : 0;
}

qsizetype LaidAuditLine::columnAt(qreal x) const
{
    if (m_layout.lineCount() == 0)
        return 0;
    return m_layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

qreal LaidAuditLine::xOf(qsizetype column) const
{
    if (m_layout.lineCount() == 0)
        return 0;
    return m_layout.lineAt(0).cursorToX(int(column));
}

QString LaidAuditLine::hrefAt(qreal x) const
{
    for (const Link &link : m_links) {
        // The range is half-open, so at the boundary between two adjacent links only the second
        // one matches.
        if (x >= xOf(link.from) && x < xOf(link.to))
            return link.href;
    }
    return {};
}

void LaidAuditLine::draw(QPainter &painter, QPointF topLeft, qsizetype selectedFrom,
                         qsizetype selectedTo, const QPalette &palette) const
{
    QList<QTextLayout::FormatRange> selections;
    // An empty or reversed range draws no highlight.
    if (selectedFrom < selectedTo) {
        QTextLayout::FormatRange selected;
        selected.start = int(selectedFrom);
        selected.length = int(selectedTo - selectedFrom);
        selected.format.setBackground(palette.highlight());
        selected.format.setForeground(palette.highlightedText());
        selections.append(selected);
    }
    m_layout.draw(&painter, topLeft, selections);
}

} // namespace pw
