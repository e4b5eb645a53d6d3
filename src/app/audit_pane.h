#pragma once

#include "audit/audit_message.h"

#include <QTextBrowser>
#include <QTimer>

namespace pw
{

class Desktop;

// The audit text below the summary list: read-only, no word wrap, each message a line of
// coloured runs. Addresses in it are links; a click opens one only when it is http, https or
// mailto. Long audits are filled in slices across turns of the event loop, so the window stays
// responsive while tens of thousands of lines go in.
class AuditPane : public QTextBrowser
{
    Q_OBJECT

  public:
    AuditPane(Desktop &desktop, QWidget *parent = nullptr);

    // Replaces the text with these lines.
    void setLines(AuditLines lines);
    // Replaces the text with one plain line (the completion's "No issues have been found.").
    void setPlainLine(const QString &text);
    const AuditLines &lines() const { return m_lines; }
    // Every message followed by CR LF, as "Copy All" copies it.
    QString allText() const;
    // Whether some lines are still waiting to be put in.
    bool isFilling() const { return m_next < m_lines.size(); }
    // Puts every waiting line in at once.
    void finishFilling();

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void appendSlice();
    void appendLine(QTextCursor &cursor, const AuditLine &line);

    Desktop &m_desktop;
    AuditLines m_lines;
    QString m_plainLine;
    size_t m_next = 0;
    QTimer m_fill;
};

// The pieces of a text with the addresses in it marked: each piece is plain text or an address.
struct TextPiece {
    QString text;
    bool address = false;
};
QList<TextPiece> SplitAddresses(const QString &text);

// The URL an address piece links to ("www." addresses get "http://").
QUrl AddressUrl(const QString &address);

} // namespace pw
