#pragma once

#include "audit/audit_kinds.h"
#include "audit/audit_message.h"

namespace pw
{

// Appends runs to one message line; empty runs are left out, they draw nothing.
class AuditLineBuilder
{
  public:
    // A message of that kind: it starts with the kind's head, in black.
    explicit AuditLineBuilder(AuditKind kind) { black(AuditHead(kind)); }

    AuditLineBuilder &black(const QString &text) { return run(text, AuditColor::Black); }
    AuditLineBuilder &red(const QString &text) { return run(text, AuditColor::Red); }
    AuditLineBuilder &navy(const QString &text) { return run(text, AuditColor::Navy); }
    // The URL part: " URL: " in black, the URL in blue.
    AuditLineBuilder &url(const QString &url)
    {
        black(QStringLiteral(" URL: "));
        return run(url, AuditColor::Blue);
    }
    void endLine(AuditLines &out) { out.push_back(std::move(m_line)); }

  private:
    AuditLineBuilder &run(const QString &text, AuditColor color)
    {
        if (!text.isEmpty())
            m_line.runs.push_back({text, color});
        return *this;
    }

    AuditLine m_line;
};

} // namespace pw
