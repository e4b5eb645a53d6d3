#pragma once

#include "model/records.h"

#include <QLocale>
#include <QString>

namespace pw
{

// Caption of the grouped Titles and Descriptions row for pages queued but not fetched yet.
QString NotCheckedYetText();

// Image of a status-code cell: 200-299 "check-icon", 300-399 "redirection", 400-599
// "exclamation", -1 "yellow-error", anything else none (empty).
QString StatusImageName(qint64 status);

// The status text as a number for the image: 0 when empty or not a number.
qint64 StatusNumber(const QString &statusText);

// The texts and images of one row of the "Internal URLs" list.
struct InternalUrlRowTexts {
    QString url;
    QString depth;
    QString urlLength;
    QString status; // "299" (body cut off) is shown as "200"
    QString loadTime;
    QString wordCount; // empty when not counted
    QString rowImage;
    QString statusImage;
};
InternalUrlRowTexts InternalUrlRow(const TInternalUrl &page, const QLocale &locale);

// The texts and images of one row of the "Links" list.
struct LinkRowTexts {
    QString link;
    QString type;
    QString count;
    QString status; // as stored; "299" stays "299"
    QString rowImage;
    QString statusImage;
};
LinkRowTexts LinkRow(const TFoundlinks &link);

// The count with the locale's thousands separator and no decimals.
QString FormatThousands(qint64 count, const QLocale &locale);

// A word count with thousands separators and no decimals; empty for -1 (not counted).
QString WordCountText(qint32 words, const QLocale &locale);

} // namespace pw
