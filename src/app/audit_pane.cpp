#include "audit_pane.h"

#include "address_opener.h"
#include "dispose.h"
#include "ui_text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextDocumentLayout>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace pw
{

namespace
{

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

void appendLine(QTextCursor &cursor, const AuditLine &line)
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

QTextDocument *plainDocument(const QString &text)
{
    auto *document = new QTextDocument;
    document->setPlainText(text);
    return document;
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

QTextDocument *BuildAuditDocument(const AuditLines &lines)
{
    // No layout here: a layout on this thread would shape text with this thread's fonts, which
    // go when the thread ends. The pane gives the document its layout on the GUI thread.
    auto *document = new QTextDocument;
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        appendLine(cursor, lines[i]);
    }
    cursor.endEditBlock();
    return document;
}

AuditPane::AuditPane(Desktop &desktop, QWidget *parent) : QPlainTextEdit(parent), m_desktop(desktop)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    viewport()->setMouseTracking(true);
    connect(this, &AuditPane::anchorClicked, this,
            [this](const QUrl &url) { OpenAddress(url, m_desktop, this); });
}

AuditPane::~AuditPane()
{
    m_builder.cancelAndWait();
}

void AuditPane::setLines(AuditLines lines)
{
    DisposeOffThread(std::exchange(m_lines, std::make_shared<const AuditLines>(std::move(lines))));
    m_plainLine.clear();
    if (m_builder.pending()) {
        m_pending = true; // the running build is out of date; the latest lines follow it
        return;
    }
    if (m_lines->empty())
        showDocument(plainDocument(QString()));
    else
        buildNext();
}

namespace
{

// A built document belongs to the GUI thread; one nobody takes goes there too.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};
using BuiltDocument = std::unique_ptr<QTextDocument, DeleteLater>;

} // namespace

void AuditPane::buildNext()
{
    m_pending = false;
    m_builder = BackgroundJob::run(
        this,
        [lines = m_lines, gui = thread()] {
            BuiltDocument built(BuildAuditDocument(*lines));
            built->moveToThread(gui);
            return built;
        },
        [this](BuiltDocument built) {
            if (!m_pending) {
                showDocument(built.release());
                return;
            }
            // Newer text arrived meanwhile: it replaces this build (which goes with built).
            m_pending = false;
            if (m_lines->empty())
                showDocument(plainDocument(m_plainLine));
            else
                buildNext();
        });
}

void AuditPane::setPlainLine(const QString &text)
{
    DisposeOffThread(std::exchange(m_lines, std::make_shared<const AuditLines>()));
    m_plainLine = text;
    if (m_builder.pending()) {
        m_pending = true;
        return;
    }
    showDocument(plainDocument(text));
}

void AuditPane::showDocument(QTextDocument *document)
{
    QTextDocument *old = this->document();
    const bool owned = old && old->parent() == this;
    if (owned)
        old->setParent(nullptr);
    document->setParent(this);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    setDocument(document);
    if (owned) {
        // Taking apart a document of a hundred thousand lines holds the GUI thread up as long
        // as building it: with no thread of its own any more it is deleted on the pool.
        old->moveToThread(nullptr);
        DisposeOffThread(std::unique_ptr<QTextDocument>(old));
    }
}

QString AuditPane::allText() const
{
    if (!m_lines->empty())
        return AuditPlainText(*m_lines);
    return m_plainLine.isEmpty() ? QString() : m_plainLine + QStringLiteral("\r\n");
}

void AuditPane::mousePressEvent(QMouseEvent *event)
{
    m_pressedAnchor =
        event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    QPlainTextEdit::mousePressEvent(event);
}

void AuditPane::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_pressedAnchor.isEmpty())
        return;
    const QString anchor = anchorAt(event->position().toPoint());
    // A click, not a drag that selects text: the link is selected and opened.
    if (anchor == m_pressedAnchor && !textCursor().hasSelection())
        Q_EMIT anchorClicked(QUrl(anchor, QUrl::TolerantMode));
    m_pressedAnchor.clear();
}

void AuditPane::mouseMoveEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    const bool overLink = !anchorAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void AuditPane::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(T("Copy"));
    copy->setEnabled(textCursor().hasSelection());
    connect(copy, &QAction::triggered, this, &QPlainTextEdit::copy);
    QAction *copyAll = menu.addAction(T("Copy All"));
    connect(copyAll, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(allText()); });
    menu.exec(event->globalPos());
}

} // namespace pw
