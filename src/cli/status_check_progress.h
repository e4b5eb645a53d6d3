#pragma once

#include "model/records.h"
#include "statuscheck/status_check_observer.h"

#include <QTextStream>

namespace pw::cli
{

// The status-code checker's front end on the command line: one line per checked target on err.
// Called on the checker's thread while the command waits for it.
class StatusCheckProgress : public StatusCheckObserver
{
  public:
    StatusCheckProgress(const FoundLinkList &links, QTextStream &err) : m_links(links), m_err(err)
    {
    }

    void CheckBegin() override;
    void CheckRowDone(qsizetype row) override;
    void CheckEnd() override;
    void CheckFailed(const QString &message) override;

    qsizetype checkedCount() const { return m_checked; }
    // The message of an error that ended the check; empty when none did.
    QString failure() const { return m_failure; }

  private:
    const FoundLinkList &m_links;
    QTextStream &m_err;
    qsizetype m_checked = 0;
    QString m_failure;
};

} // namespace pw::cli
