#pragma once

#include "pdf_report.h"

namespace pw
{

class Settings;

// The maker's web address, the footer until the user types another.
QString DefaultReportFooter();

// Header, footer and font from "ReportHeader", "ReportFooter", "ReportFontName",
// "ReportFontSize", "ReportFontColor", "ReportFontCharSet" and "ReportFontStyle". A missing key,
// or a number that does not read as one, gives that key's default.
ReportOptions ReadReportOptions(const Settings &settings);

// Each writes its key(s) and saves settings.ini, as the report settings window does on every
// change. The font name is kept as chosen, even where that face is not installed.
void WriteReportHeader(Settings &settings, const QString &header);
void WriteReportFooter(Settings &settings, const QString &footer);
void WriteReportFont(Settings &settings, const ReportFontSettings &font);

} // namespace pw
