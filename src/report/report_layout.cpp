#include "report_layout.h"

#include "report_content.h"

#include <algorithm>

namespace pw
{

int EnFazlaKacKarakter(int width, const QFontMetrics &metrics)
{
    constexpr int limit = 1000000;
    const auto fits = [&](int letters) {
        return metrics.horizontalAdvance(QString(letters, u'A')) <= width;
    };
    // The width of a run of one letter grows with every letter, so a doubling search followed
    // by a bisection finds the same count as adding one letter at a time, in a few measurements.
    if (!fits(1))
        return 0;
    int good = 1;
    int bad = 2;
    while (fits(bad)) {
        good = bad;
        if (good >= limit)
            return 0;
        bad = std::min(good * 2, limit);
    }
    while (bad - good > 1) {
        const int mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return good;
}

int ReportLineStep(int fontPixelHeight)
{
    return 10 + fontPixelHeight;
}

ReportLayout LayOutReport(const QStringList &contentLines, int lineStep, int pageHeight)
{
    ReportLayout layout;
    int y = ReportContentTop;
    const int end = pageHeight - ReportContentBottomGap;
    for (const QString &line : contentLines) {
        if (y >= end) {
            ++layout.pageCount;
            y = ReportContentTop;
            if (line.isEmpty())
                continue;
        }
        PlacedLine placed{layout.pageCount, y, line, false};
        if (line.startsWith(HeadingMark())) {
            placed.bold = true;
            placed.text = line.mid(HeadingMark().size());
        }
        layout.lines.push_back(std::move(placed));
        y += lineStep;
    }
    return layout;
}

QString ReportPageText(int page, int total)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(total);
}

QString ReportDateTimeText(const QDateTime &when, const QLocale &locale)
{
    // The long time format without the time zone, as the desktop's long time shows it.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    timeFormat = timeFormat.trimmed();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat);
}

} // namespace pw
