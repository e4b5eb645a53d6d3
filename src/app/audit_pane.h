#pragma once

#include "audit/audit_message.h"
#include "threads/background_job.h"

#include <QPlainTextEdit>
#include <QUrl>
#include <memory>

class QTextDocument;

namespace pw
{

class Desktop;

// The audit text below the summary list: read-only, no word wrap, each message a line of
// coloured runs. Addresses in it are links; a click opens one only when it is http, https or
// mailto.
//
// A crawl of ten thousand pages gives tens of thousands of messages. The document is built on a
// background job and swapped in whole, and a plain-text edit lays out only the lines it shows,
// so a new audit never holds up the window (a rich-text browser lays out every line first).
class AuditPane : public QPlainTextEdit
{
    Q_OBJECT

  public:
    AuditPane(Desktop &desktop, QWidget *parent = nullptr);
    ~AuditPane() override;

    // Replaces the text with these lines once their document is built.
    void setLines(AuditLines lines);
    // Replaces the text with one plain line (the completion's "No issues have been found.").
    void setPlainLine(const QString &text);
    const AuditLines &lines() const { return *m_lines; }
    // Every message followed by CR LF, as "Copy All" copies it.
    QString allText() const;
    // Whether the document of the last lines is still being built.
    bool isFilling() const { return m_builder.pending() || m_pending; }

  Q_SIGNALS:
    // A link was clicked; it has been opened if its scheme allows.
    void anchorClicked(const QUrl &url);

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

  private:
    void buildNext();
    void showDocument(QTextDocument *document);

    Desktop &m_desktop;
    // Shared with the build under way, so the lines are never copied.
    std::shared_ptr<const AuditLines> m_lines = std::make_shared<const AuditLines>();
    QString m_plainLine;
    BackgroundJob m_builder;
    bool m_pending = false; // lines arrived while a build ran
    QString m_pressedAnchor;
};

// A document of these lines with the pane's layout, built on any thread; its runs carry their
// colours and the addresses in them are anchors.
QTextDocument *BuildAuditDocument(const AuditLines &lines);

// The pieces of a text with the addresses in it marked: each piece is plain text or an address.
struct TextPiece {
    QString text;
    bool address = false;
};
QList<TextPiece> SplitAddresses(const QString &text);

// The URL an address piece links to ("www." addresses get "http://").
QUrl AddressUrl(const QString &address);

} // namespace pw
