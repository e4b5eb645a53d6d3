#include "audit_pane.h"

#include "address_opener.h"
#include "ui_text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

namespace pw
{

namespace
{

// Lines put in per turn of the event loop: small enough to keep each turn short.
constexpr size_t kLinesPerSlice = 400;

QColor colorOf(AuditColor color)
{
    return QColor::fromRgb(QRgb(quint32(color)));
}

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

AuditPane::AuditPane(Desktop &desktop, QWidget *parent) : QTextBrowser(parent), m_desktop(desktop)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { OpenAddress(url, m_desktop, this); });
    m_fill.setInterval(0);
    connect(&m_fill, &QTimer::timeout, this, &AuditPane::appendSlice);
}

void AuditPane::setLines(AuditLines lines)
{
    m_fill.stop();
    clear();
    m_plainLine.clear();
    m_lines = std::move(lines);
    m_next = 0;
    if (!m_lines.empty()) {
        appendSlice();
        if (isFilling())
            m_fill.start();
    }
}

void AuditPane::setPlainLine(const QString &text)
{
    setLines({});
    m_plainLine = text;
    setPlainText(text);
}

void AuditPane::finishFilling()
{
    while (isFilling())
        appendSlice();
}

void AuditPane::appendSlice()
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    const size_t end = std::min(m_lines.size(), m_next + kLinesPerSlice);
    for (; m_next < end; ++m_next) {
        if (m_next > 0)
            cursor.insertBlock();
        appendLine(cursor, m_lines[m_next]);
    }
    cursor.endEditBlock();
    if (!isFilling())
        m_fill.stop();
}

void AuditPane::appendLine(QTextCursor &cursor, const AuditLine &line)
{
    for (const AuditRun &run : line.runs) {
        QTextCharFormat format;
        format.setForeground(colorOf(run.color));
        for (const TextPiece &piece : SplitAddresses(run.text)) {
            QTextCharFormat pieceFormat = format;
            if (piece.address) {
                pieceFormat.setAnchor(true);
                pieceFormat.setAnchorHref(AddressUrl(piece.text).toString());
                pieceFormat.setFontUnderline(true);
            }
            cursor.insertText(piece.text, pieceFormat);
        }
    }
}

QString AuditPane::allText() const
{
    if (!m_lines.empty())
        return AuditPlainText(m_lines);
    return m_plainLine.isEmpty() ? QString() : m_plainLine + QStringLiteral("\r\n");
}

void AuditPane::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(T("Copy"));
    copy->setEnabled(textCursor().hasSelection());
    connect(copy, &QAction::triggered, this, &QTextEdit::copy);
    QAction *copyAll = menu.addAction(T("Copy All"));
    connect(copyAll, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(allText()); });
    menu.exec(event->globalPos());
}

} // namespace pw
