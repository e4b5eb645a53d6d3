#pragma once

#include "audit/audit_message.h"
#include "threads/background_job.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QUrl>
#include <memory>

namespace pw
{

class Desktop;
class LaidAuditLine;

// The audit text below the summary list: read-only, no word wrap, each message a line of
// coloured runs. Addresses in it are links; a click opens one only when it is http, https or
// mailto. Text is selected with the mouse and copied as in a text box.
//
// A million-page crawl gives millions of messages, and the pane gets a new audit on every
// refresh. It draws straight from the lines and lays out only the lines it shows, so a new
// audit costs the window nothing however long it is; a text document would hold every line's
// layout and lay all of them out again on each swap.
class AuditPane : public QAbstractScrollArea
{
    Q_OBJECT

  public:
    AuditPane(Desktop &desktop, QWidget *parent = nullptr);
    ~AuditPane() override;

    // Shows these lines; the scroll position stays where it was, the selection goes.
    void setLines(AuditLines lines);
    // Shows one plain line (the completion's "No issues have been found.").
    void setPlainLine(const QString &text);
    const AuditLines &lines() const { return *m_lines; }
    // Every message followed by CR LF, as "Copy All" copies it.
    QString allText() const;
    // Whether the width of the last lines is still being measured.
    bool isFilling() const { return m_measure.pending(); }

    // What the pane shows: its lines and their text.
    qsizetype lineCount() const;
    QString lineText(qsizetype line) const;
    // The selected text, lines joined with "\n", as "Copy" copies it.
    QString selectedText() const;
    void selectAll();
    void copy() const;
    // Scrolls the line into view; returns the caret position before the character at column,
    // at mid-height of the line, in viewport coordinates.
    QPoint pointOf(qsizetype line, qsizetype column);

  Q_SIGNALS:
    // A link was clicked; it has been opened if its scheme allows.
    void anchorClicked(const QUrl &url);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

  private:
    struct Position {
        qsizetype line = 0;
        qsizetype column = 0;
        auto operator<=>(const Position &) const = default;
    };

    void showLines(std::shared_ptr<const AuditLines> lines, QString plainLine);
    const AuditLine &displayed(qsizetype line) const;
    const LaidAuditLine &laid(qsizetype line) const;
    int lineHeight() const;
    int leftEdge() const;
    qsizetype lineAtY(int y) const;
    Position positionAt(QPoint point) const;
    QString hrefAt(QPoint point) const;
    void widen(qreal width);
    void updateScrollBars();
    void forgetLayouts();
    void startMeasure();

    Desktop &m_desktop;
    // Shared with the measuring job, so the lines are never copied.
    std::shared_ptr<const AuditLines> m_lines = std::make_shared<const AuditLines>();
    AuditLine m_plainLine;
    // Layouts of the lines drawn lately; a few screens' worth.
    mutable QCache<qsizetype, LaidAuditLine> m_laid;
    BackgroundJob m_measure;
    quint64 m_generation = 0;
    // The widest line known: the longest one by characters once measured, and any drawn since.
    qreal m_contentWidth = 0;
    Position m_selectionAnchor;
    Position m_selectionEnd;
    bool m_selecting = false;
    QString m_pressedHref;
};

} // namespace pw
