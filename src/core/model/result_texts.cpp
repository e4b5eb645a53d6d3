/*
 * Builds the texts and image names of one Internal URLs or Links row from a stored record: the
 * status text becomes a number and then an image, and word counts get the locale's grouping.
 */
#include "model/result_texts.h"

namespace pw
{

QString NotCheckedYetText()
{
    return QStringLiteral("<Not Checked Yet>");
}

QString StatusImageName(qint64 status)
{
    if (status >= 200 && status <= 299)
        return QStringLiteral("check-icon");
    if (status >= 300 && status <= 399)
        return QStringLiteral("redirection");
    if (status >= 400 && status <= 599)
        return QStringLiteral("exclamation");
    // Tested after the ranges, so any other negative, and the 0 that StatusNumber gives for empty
    // or non-numeric text, gets no image.
    if (status == -1)
        return QStringLiteral("yellow-error");
    return {};
}

qint64 StatusNumber(const QString &statusText)
{
    bool ok = false;
    // A text such as "200 OK" or an empty one leaves ok false and maps to 0.
    const qint64 value = statusText.toLongLong(&ok);
    return ok ? value : 0;
}

QString FormatThousands(qint64 count, const QLocale &locale)
{
    // Thousands separators always, as a "%.0n" format would write them.
    QLocale grouped = locale;
    // Clears only the OmitGroupSeparator bit and keeps the locale's other options; in an English
    // locale 1234567 gives "1,234,567".
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(count);
}

QString WordCountText(qint32 words, const QLocale &locale)
{
    if (words == -1)
        return {};
    return FormatThousands(words, locale);
}

InternalUrlRowTexts InternalUrlRow(const TInternalUrl &page, const QLocale &locale)
{
    InternalUrlRowTexts row;
    row.url = page.FPage;
    row.depth = QString::number(page.FDeep);
    row.urlLength = page.FLength;
    // The status is rewritten before the image is picked, so a stored "299" shows as "200" with
    // the check icon.
    row.status = page.FResponse == QLatin1String("299") ? QStringLiteral("200") : page.FResponse;
    row.loadTime = page.FTime;
    row.wordCount = WordCountText(page.FWords, locale);
    row.rowImage = QStringLiteral("html");
    row.statusImage = StatusImageName(StatusNumber(row.status));
    return row;
}

LinkRowTexts LinkRow(const TFoundlinks &link)
{
    LinkRowTexts row;
    row.link = link.FPage;
    row.type = link.FType;
    row.count = link.FCount;
    row.status = link.FResponse;
    row.rowImage = QStringLiteral("html");
    // 299 falls in the 2xx range anyway, so it draws the same image as 200.
    row.statusImage = StatusImageName(StatusNumber(link.FResponse));
    return row;
}

} // namespace pw
