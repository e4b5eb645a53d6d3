/*
 * Reads and writes the report's header, footer and font through a Settings object, one key per
 * field. ReadReportOptions starts from a default-constructed ReportOptions and replaces a field
 * only when its key yields a usable value, so every default lives in ReportOptions alone. The
 * writers store numbers as decimal text, the form that Integer parses back.
 */
#include "report_settings.h"

#include "settings/settings.h"

namespace pw
{
namespace
{

// A key that is present returns its stored text as is, even when that text is empty; only an
// absent key gives the fallback.
QString Text(const Settings &settings, const char *key, const QString &fallback)
{
    const QString name = QString::fromLatin1(key);
    return settings.contains(name) ? settings.value(name) : fallback;
}

// Surrounding spaces are trimmed first, so " 12 " reads as 12. Text that toInt rejects, such as
// "12px", gives the fallback.
int Integer(const Settings &settings, const char *key, int fallback)
{
    bool ok = false;
    const int value = settings.value(QString::fromLatin1(key)).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// Taken from a fresh ReportOptions, so the footer default is defined in one place.
QString DefaultReportFooter()
{
    return ReportOptions().footer;
}

ReportOptions ReadReportOptions(const Settings &settings)
{
    ReportOptions options;
    options.header = Text(settings, "ReportHeader", options.header);
    options.footer = Text(settings, "ReportFooter", DefaultReportFooter());
    ReportFontSettings &font = options.font;
    font.name = Text(settings, "ReportFontName", font.name);
    font.size = Integer(settings, "ReportFontSize", font.size);
    font.color = Integer(settings, "ReportFontColor", font.color);
    font.charSet = Integer(settings, "ReportFontCharSet", font.charSet);
    font.style = Integer(settings, "ReportFontStyle", font.style);
    return options;
}

void WriteReportHeader(Settings &settings, const QString &header)
{
    settings.setValue(QStringLiteral("ReportHeader"), header);
}

void WriteReportFooter(Settings &settings, const QString &footer)
{
    settings.setValue(QStringLiteral("ReportFooter"), footer);
}

void WriteReportFont(Settings &settings, const ReportFontSettings &font)
{
    settings.setValue(QStringLiteral("ReportFontName"), font.name);
    settings.setValue(QStringLiteral("ReportFontCharSet"), QString::number(font.charSet));
    settings.setValue(QStringLiteral("ReportFontColor"), QString::number(font.color));
    settings.setValue(QStringLiteral("ReportFontSize"), QString::number(font.size));
    settings.setValue(QStringLiteral("ReportFontStyle"), QString::number(font.style));
}

} // namespace pw
