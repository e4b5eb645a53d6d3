/*
 * Draws a list of coloured audit lines in a scroll area, one unwrapped line per message or a
 * single plain line when there are no messages. The vertical scroll bar counts lines and gives the
 * first one shown, while the horizontal one counts pixels. Lines are laid out only when drawn or
 * hit-tested, and their layouts are kept in a bounded cache. The horizontal range grows from two
 * sources: a background job that measures the line with the most characters, and the widest line
 * each paint draws. Mouse presses, drags and releases keep an anchor and an end position that
 * paint, copy and link clicks all read.
 */
#include "audit_pane.h"

#include "address_opener.h"
#include "audit_line_layout.h"
#include "dispose.h"
#include "ui_text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>

namespace pw
{

namespace
{

// Space between the frame and the text, as a text box leaves it.
constexpr int kMargin = 4;
// Layouts kept for lines drawn lately: enough for a tall screen scrolled back and forth.
constexpr int kLaidLines = 1024;

// The line with the most characters: the widest in all likelihood, measured once so the
// horizontal scroll bar reaches the end of long addresses before anyone scrolls to them.
qsizetype LongestLine(const AuditLines &lines)
{
    // Starting longestSize at -1 lets the first line win even when every line is empty, and the
    // strict comparison keeps the earliest of equal lengths. For sizes 3, 7, 7 the result is index
    // 1.
    qsizetype longest = 0;
    qsizetype longestSize = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        qsizetype size = 0;
        for (const AuditRun &run : lines[i].runs)
            size += run.text.size();
        if (size > longestSize) {
            longestSize = size;
            longest = qsizetype(i);
        }
    }
    return longest;
}

} // namespace

// m_laid is sized with kLaidLines as its maximum cost, and each layout is inserted at the default
// cost of one.
AuditPane::AuditPane(Desktop &desktop, QWidget *parent)
    : QAbstractScrollArea(parent), m_desktop(desktop), m_laid(kLaidLines)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // Tracking lets mouseMoveEvent switch to the hand cursor over links while no button is held.
    viewport()->setMouseTracking(true);
    connect(this, &AuditPane::anchorClicked, this,
            [this](const QUrl &url) { OpenAddress(url, m_desktop, this); });
    updateScrollBars();
}

// The measuring job's callback uses this, so the job is cancelled and waited for before the pane's
// members go.
AuditPane::~AuditPane()
{
    m_measure.cancelAndWait();
}

void AuditPane::setLines(AuditLines lines)
{
    showLines(std::make_shared<const AuditLines>(std::move(lines)), QString());
}

void AuditPane::setPlainLine(const QString &text)
{
    showLines(std::make_shared<const AuditLines>(), text);
}

void AuditPane::showLines(std::shared_ptr<const AuditLines> lines, QString plainLine)
{
    // The pane stops holding the old lines here; a measuring job still running keeps its own
    // reference to them.
    DisposeOffThread(std::exchange(m_lines, std::move(lines)));
    m_plainLine.runs.clear();
    if (!plainLine.isEmpty())
        m_plainLine.runs.push_back({std::move(plainLine), AuditColor::Black});
    // The scroll position is left alone, but the selection, any drag in progress and a pressed
    // link all belong to the old text.
    m_selectionAnchor = m_selectionEnd = {};
    m_selecting = false;
    m_pressedHref.clear();
    // Layouts are cached by line index, so a layout made for the old text would otherwise be drawn
    // for the new line at the same index.
    forgetLayouts();
    m_contentWidth = 0;
    updateScrollBars();
    viewport()->update();

    startMeasure();
}

void AuditPane::startMeasure()
{
    // Each call bumps the generation. A job started for earlier lines then finds a different
    // number when it finishes, so its result is dropped. For example, if setLines runs twice in a
    // row, the first job ends with generation 1 against 2.
    const quint64 generation = ++m_generation;
    if (m_lines->empty()) {
        m_measure = {};
        // A single plain line is cheap enough to measure here on the GUI thread.
        if (lineCount() > 0)
            widen(laid(0).width());
        return;
    }
    m_measure = BackgroundJob::run(
        this, [lines = m_lines] { return LongestLine(*lines); },
        [this, generation](qsizetype longest) {
            if (generation == m_generation && longest < lineCount())
                widen(laid(longest).width());
        });
}

qsizetype AuditPane::lineCount() const
{
    if (!m_lines->empty())
        return qsizetype(m_lines->size());
    return m_plainLine.runs.empty() ? 0 : 1;
}

const AuditLine &AuditPane::displayed(qsizetype line) const
{
    // With no messages, every index maps to the plain line, so callers must stay below
    // lineCount().
    return m_lines->empty() ? m_plainLine : (*m_lines)[size_t(line)];
}

QString AuditPane::lineText(qsizetype line) const
{
    return line >= 0 && line < lineCount() ? displayed(line).text() : QString();
}

const LaidAuditLine &AuditPane::laid(qsizetype line) const
{
    // QCache owns what it holds and may evict it on a later insert. The returned reference must
    // therefore be used before laid() is called again.
    if (LaidAuditLine *cached = m_laid.object(line))
        return *cached;
    auto *made = new LaidAuditLine(displayed(line), font());
    m_laid.insert(line, made);
    return *made;
}

void AuditPane::forgetLayouts()
{
    m_laid.clear();
}

QString AuditPane::allText() const
{
    if (!m_lines->empty())
        return AuditPlainText(*m_lines);
    return m_plainLine.runs.empty() ? QString() : m_plainLine.text() + QStringLiteral("\r\n");
}

QString AuditPane::selectedText() const
{
    // Position compares by line and then by column, so an upward drag still yields from before to.
    const auto [from, to] = std::minmax(m_selectionAnchor, m_selectionEnd);
    QString text;
    // The lineCount() bound stops at the last line if the text shrank under the selection.
    for (qsizetype line = from.line; line <= to.line && line < lineCount(); ++line) {
        const QString whole = lineText(line);
        const qsizetype start = line == from.line ? from.column : 0;
        const qsizetype end = line == to.line ? to.column : whole.size();
        if (line > from.line)
            text += u'\n';
        text += whole.mid(start, end - start);
    }
    return text;
}

void AuditPane::selectAll()
{
    if (lineCount() == 0)
        return;
    m_selectionAnchor = {};
    m_selectionEnd = {lineCount() - 1, lineText(lineCount() - 1).size()};
    viewport()->update();
}

void AuditPane::copy() const
{
    // An empty selection leaves the clipboard as it was.
    if (m_selectionAnchor != m_selectionEnd)
        QApplication::clipboard()->setText(selectedText());
}

int AuditPane::lineHeight() const
{
    // The value is at least 1 because lineAtY and updateScrollBars divide by it.
    return qMax(1, qCeil(QFontMetricsF(font()).height()));
}

int AuditPane::leftEdge() const
{
    return kMargin - horizontalScrollBar()->value();
}

qsizetype AuditPane::lineAtY(int y) const
{
    const int offset = y - kMargin;
    // Rows round toward minus infinity, so a point just above the first row lands one row up. With
    // a height of 20, y = 2 gives offset -2 and rows -1, and y = 44 gives rows 2.
    const qsizetype rows = offset < 0 ? -1 - (-offset - 1) / lineHeight() : offset / lineHeight();
    return verticalScrollBar()->value() + rows;
}

AuditPane::Position AuditPane::positionAt(QPoint point) const
{
    if (lineCount() == 0)
        return {};
    // Clamping makes a drag above or below the text select up to the first or last line.
    const qsizetype line = std::clamp<qsizetype>(lineAtY(point.y()), 0, lineCount() - 1);
    return {line, laid(line).columnAt(point.x() - leftEdge())};
}

QString AuditPane::hrefAt(QPoint point) const
{
    const qsizetype line = lineAtY(point.y());
    // The margin above the first row maps to the line before the top one, and when scrolled that
    // line exists, so the y test keeps links out of the margin.
    if (point.y() < kMargin || line < 0 || line >= lineCount())
        return {};
    return laid(line).hrefAt(point.x() - leftEdge());
}

QPoint AuditPane::pointOf(qsizetype line, qsizetype column)
{
    // A line outside the visible page is scrolled to the top; setValue keeps within the range, so
    // lines near the end sit lower.
    if (line < verticalScrollBar()->value() ||
        line >= verticalScrollBar()->value() + verticalScrollBar()->pageStep())
        verticalScrollBar()->setValue(int(line));
    const qreal x = laid(line).xOf(column);
    const int y = kMargin + int(line - verticalScrollBar()->value()) * lineHeight();
    return {leftEdge() + qRound(x), y + lineHeight() / 2};
}

void AuditPane::widen(qreal width)
{
    if (width <= m_contentWidth)
        return;
    m_contentWidth = width;
    updateScrollBars();
}

void AuditPane::updateScrollBars()
{
    const int height = lineHeight();
    // For example, a viewport 404 px high with 20 px lines holds (404 - 4) / 20 = 20 whole lines,
    // so 100 lines scroll from 0 to 80.
    const int wholeLines = qMax(1, (viewport()->height() - kMargin) / height);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(wholeLines);
    verticalScrollBar()->setRange(0, int(qMax<qsizetype>(0, lineCount() - wholeLines)));
    // The horizontal range is in pixels: the widest known line plus a margin at each side, less
    // the viewport width.
    const int width = qCeil(m_contentWidth) + 2 * kMargin;
    horizontalScrollBar()->setSingleStep(qMax(1, fontMetrics().averageCharWidth()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
}

void AuditPane::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const auto [from, to] = std::minmax(m_selectionAnchor, m_selectionEnd);
    const int height = lineHeight();
    qreal widest = 0;
    int y = kMargin;
    // Painting starts at the line the vertical scroll bar points to and stops at the viewport's
    // bottom or the last line.
    for (qsizetype line = verticalScrollBar()->value();
         line < lineCount() && y < viewport()->height(); ++line, y += height) {
        const LaidAuditLine &laidLine = laid(line);
        qsizetype selectedFrom = 0;
        qsizetype selectedTo = 0;
        // Lines inside the selection are selected to their end, and the first and last lines only
        // from and to the selected columns.
        if (from != to && line >= from.line && line <= to.line) {
            selectedFrom = line == from.line ? from.column : 0;
            selectedTo = line == to.line ? to.column : laidLine.text().size();
        }
        laidLine.draw(painter, QPointF(leftEdge(), y), selectedFrom, selectedTo, palette());
        widest = qMax(widest, laidLine.width());
    }
    // A line wider than any measured so far widens the scroll range once this paint is over.
    if (widest > m_contentWidth)
        QMetaObject::invokeMethod(
            this, [this, widest] { widen(widest); }, Qt::QueuedConnection);
}

void AuditPane::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void AuditPane::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        forgetLayouts();
        m_contentWidth = 0;
        startMeasure();
        updateScrollBars();
    }
}

// paintEvent reads the scroll values directly, so a repaint is all that scrolling needs.
void AuditPane::scrollContentsBy(int, int)
{
    viewport()->update();
}

void AuditPane::keyPressEvent(QKeyEvent *event)
{
    // Only the four handled keys are accepted here; every other key goes to the scroll area, which
    // scrolls on arrows and page keys.
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void AuditPane::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    m_pressedHref = hrefAt(point);
    m_selectionEnd = positionAt(point);
    // With Shift held, the old anchor stays and the press extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_selectionAnchor = m_selectionEnd;
    m_selecting = true;
    viewport()->update();
}

void AuditPane::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        // Dragging past the top or the bottom scrolls the text along.
        if (point.y() < 0)
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (point.y() > viewport()->height())
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        m_selectionEnd = positionAt(point);
        viewport()->update();
    }
    // The cursor is updated on every move, with or without a button held.
    viewport()->setCursor(hrefAt(point).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

void AuditPane::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    const QString href = hrefAt(event->position().toPoint());
    // A click, not a drag that selects text: the link is opened.
    if (!m_pressedHref.isEmpty() && href == m_pressedHref && m_selectionAnchor == m_selectionEnd)
        Q_EMIT anchorClicked(QUrl(href, QUrl::TolerantMode));
    m_pressedHref.clear();
}

void AuditPane::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(T("Copy"));
    copyAction->setEnabled(m_selectionAnchor != m_selectionEnd);
    connect(copyAction, &QAction::triggered, this, &AuditPane::copy);
    QAction *copyAll = menu.addAction(T("Copy All"));
    connect(copyAll, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(allText()); });
    // exec blocks until the menu closes, and the menu and its actions are deleted when it leaves
    // scope.
    menu.exec(event->globalPos());
}

} // namespace pw
