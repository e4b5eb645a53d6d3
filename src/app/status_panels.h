#pragma once

#include <QLabel>
#include <QString>
#include <array>

class QStatusBar;

namespace pw
{

// The four panels of the status bar: "Total URLs: %s"; position / total; "Time: %s sec";
// "Loading: %s", "Completed" or "Checking Status Codes...".
class StatusPanels
{
  public:
    explicit StatusPanels(QStatusBar *bar);

    void setTotal(qint64 admitted);
    void setPosition(qint64 position, qint64 total);
    void setElapsedSeconds(qint64 milliseconds);
    void setLoading(const QString &url);
    void setActivity(const QString &text); // panel 3 as given
    void clear(int panel);
    QString text(int panel) const;

  private:
    std::array<QLabel *, 4> m_panels{};
};

// The elapsed seconds of a tick difference, rounded to a whole number ("0" pattern).
QString ElapsedSecondsText(qint64 milliseconds);

} // namespace pw
