/*
 * Builds four panels and a hidden progress bar in a status bar and writes the crawl figures into
 * them. Panel 1 is drawn by showPosition from the stored position, total and rate, so setPosition
 * and setRate can arrive separately. A position of -1 means there is nothing to show. showProgress
 * scales 64-bit counts into QProgressBar's int range.
 */
#include "status_panels.h"

#include "page_rate.h"
#include "ui_text.h"

#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <limits>

namespace pw
{

StatusPanels::StatusPanels(QStatusBar *bar)
{
    // Design widths 200, 100, 100, the second widened for the rate; the last panel takes the
    // rest, for long URLs.
    const std::array<int, 3> widths = {200, 170, 100};
    // The first three panels take fixed widths. The fourth, outside widths, stretches with factor
    // 1.
    for (size_t i = 0; i < m_panels.size(); ++i) {
        auto *label = new QLabel(bar);
        label->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        if (i < widths.size()) {
            label->setFixedWidth(widths[i]);
            bar->addWidget(label);
        } else {
            // A long URL must not widen the window.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setMinimumWidth(50);
            bar->addWidget(label, 1);
        }
        if (i == 1 || i == 2)
            label->setAlignment(Qt::AlignCenter);
        m_panels[i] = label;
        // The bar is added right after panel 2, so it sits between the time and the loading
        // panels.
        if (i == 2) {
            m_bar = new QProgressBar(bar);
            m_bar->setObjectName(QStringLiteral("progressBar"));
            m_bar->setFixedWidth(120);
            m_bar->setTextVisible(true);
            m_bar->hide();
            bar->addWidget(m_bar);
        }
    }
}

void StatusPanels::showProgress(qint64 done, qint64 total, const QString &format)
{
    // QProgressBar counts in int: scale a list too long for it.
    const qint64 scale = total > std::numeric_limits<int>::max() / 2 ? total / 1000000 + 1 : 1;
    m_bar->setRange(0, int(total / scale));
    // done is clamped to total, so the value never passes the end of the range.
    m_bar->setValue(int(std::min(done, total) / scale));
    m_bar->setFormat(format);
    m_bar->show();
}

void StatusPanels::hideProgress()
{
    m_bar->hide();
}

void StatusPanels::setTotal(qint64 admitted)
{
    m_panels[0]->setText(TFormat("Total URLs: %s", QString::number(admitted)));
}

void StatusPanels::setPosition(qint64 position, qint64 total)
{
    m_position = position;
    m_total = total;
    showPosition();
}

void StatusPanels::setRate(std::optional<double> perSecond)
{
    m_rate = perSecond;
    showPosition();
}

void StatusPanels::showPosition()
{
    // After clear(1), a setRate call alone does not bring back the old position.
    if (m_position < 0)
        return;
    QString text = QString::number(m_position) + QStringLiteral(" / ") + QString::number(m_total);
    if (m_rate)
        text += QStringLiteral("  ") + PageRateText(*m_rate);
    m_panels[1]->setText(text);
}

void StatusPanels::setElapsedSeconds(qint64 milliseconds)
{
    m_panels[2]->setText(TFormat("Time: %s sec", ElapsedSecondsText(milliseconds)));
}

void StatusPanels::setLoading(const QString &url)
{
    m_panels[3]->setText(TFormat("Loading: %s", url));
}

void StatusPanels::setActivity(const QString &text)
{
    m_panels[3]->setText(text);
}

void StatusPanels::clear(int panel)
{
    if (panel == 1) {
        // Resetting here keeps a later setRate from redrawing the cleared figures.
        m_position = -1;
        m_rate.reset();
    }
    // panel must be 0 to 3, because std::array's operator[] does no range check.
    m_panels[size_t(panel)]->clear();
}

QString StatusPanels::text(int panel) const
{
    return m_panels[size_t(panel)]->text();
}

QString ElapsedSecondsText(qint64 milliseconds)
{
    // llround rounds halves away from zero, so 1500 ms gives "2" and 1499 ms gives "1".
    return QString::number(std::llround(double(milliseconds) / 1000.0));
}

} // namespace pw
