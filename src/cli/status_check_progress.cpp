/*
 * Prints the status check's progress on err as it runs, and keeps any failure message for the
 * command to report once the check has ended.
 */
#include "status_check_progress.h"

#include "crawl_progress.h"
#include "translation/translation.h"

namespace pw::cli
{

void StatusCheckProgress::CheckBegin()
{
    m_err << TranslateText(QStringLiteral("Checking Status Codes...")) << '\n';
    m_err.flush();
}

void StatusCheckProgress::CheckRowDone(qsizetype row)
{
    ++m_checked;
    const TFoundlinks link = m_links.at(row);
    // For row 0 of 40 links this prints "[1/40] ", then the link's response and its page.
    m_err << QStringLiteral("[%1/%2] ").arg(row + 1).arg(m_links.size())
          << ConsoleText(link.FResponse) << ' ' << ConsoleText(link.FPage) << '\n';
    m_err.flush();
}

void StatusCheckProgress::CheckEnd()
{
    m_err << QStringLiteral("status codes: %1 targets checked").arg(m_checked) << '\n';
    m_err.flush();
}

void StatusCheckProgress::CheckFailed(const QString &message)
{
    // Nothing is printed here; checkStatusCodes prints the message after the wait ends.
    m_failure = message;
}

} // namespace pw::cli
