#include "statuscheck/response_code_checker.h"

#include <exception>

namespace pw
{

TResponseCodeChecker::TResponseCodeChecker(FoundLinkList &links, StatusProbe probe,
                                           StatusCheckObserver &observer)
    : m_links(links), m_probe(std::move(probe)), m_observer(observer)
{
}

bool TResponseCodeChecker::start()
{
    if (m_thread.isRunning())
        return false;
    m_thread.clearStop();
    return m_thread.start([this] { Execute(); });
}

void TResponseCodeChecker::Execute()
{
    QString failure;
    try {
        checkAll();
        return;
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error");
    }
    // Restore the front end before reporting, so the window is usable behind the message.
    m_observer.CheckEnd();
    m_observer.CheckFailed(failure);
}

void TResponseCodeChecker::checkAll()
{
    m_observer.CheckBegin();
    // The length is read again before every target; the list is not rebuilt while a check runs.
    for (qsizetype i = 0; i < m_links.size() && !m_thread.stopRequested(); ++i) {
        const TFoundlinks entry = m_links.at(i);
        if (!entry.FResponse.isEmpty())
            continue;
        m_links.setResponse(i, m_probe(entry.FPage));
        m_observer.CheckRowDone(i);
    }
    m_observer.CheckEnd();
}

} // namespace pw
