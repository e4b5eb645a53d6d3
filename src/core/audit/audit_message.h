#pragma once

#include <QString>
#include <vector>

namespace pw
{

// The four colours of the audit pane; the values are the RGB the pane draws them in.
enum class AuditColor : quint32 {
    Black = 0x000000,
    Red = 0xFF0000,
    Navy = 0x000080,
    Blue = 0x0000FF,
};

// One piece of a message line, drawn in one colour and the regular style.
struct AuditRun {
    QString text;
    AuditColor color = AuditColor::Black;

    friend bool operator==(const AuditRun &, const AuditRun &) = default;
};

// One message: a line of the audit pane.
struct AuditLine {
    std::vector<AuditRun> runs;

    QString text() const;
    friend bool operator==(const AuditLine &, const AuditLine &) = default;
};

using AuditLines = std::vector<AuditLine>;

// The pane's text as its "Copy All" copies it: every message followed by CR LF.
QString AuditPlainText(const AuditLines &lines);

// The plain text of every message, in order (the report and the CLI read these).
QStringList AuditLineTexts(const AuditLines &lines);

} // namespace pw
