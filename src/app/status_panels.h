#pragma once

#include <QLabel>
#include <QString>
#include <array>
#include <optional>

class QProgressBar;
class QStatusBar;

namespace pw
{

// The four panels of the status bar: "Total URLs: %s"; position / total with the pages per
// second while a crawl runs; "Time: %s sec"; "Loading: %s", "Completed" or
// "Checking Status Codes...".
class StatusPanels
{
  public:
    explicit StatusPanels(QStatusBar *bar);

    void setTotal(qint64 admitted);
    void setPosition(qint64 position, qint64 total);
    // Pages per second beside the position; none to show the position alone.
    void setRate(std::optional<double> perSecond);
    void setElapsedSeconds(qint64 milliseconds);
    void setLoading(const QString &url);
    void setActivity(const QString &text); // panel 3 as given
    void clear(int panel);
    // The progress bar beside the panels, shown while a crawl or a status check runs: done of
    // total, with the text format given (QProgressBar's, e.g. "%p%" or "%v / %m"); total 0 for
    // work of unknown length.
    void showProgress(qint64 done, qint64 total, const QString &format);
    void hideProgress();
    QProgressBar *progressBar() const { return m_bar; }
    QString text(int panel) const;

  private:
    void showPosition();

    std::array<QLabel *, 4> m_panels{};
    QProgressBar *m_bar = nullptr;
    qint64 m_position = -1;
    qint64 m_total = 0;
    std::optional<double> m_rate;
};

// The elapsed seconds of a tick difference, rounded to a whole number ("0" pattern).
QString ElapsedSecondsText(qint64 milliseconds);

} // namespace pw
