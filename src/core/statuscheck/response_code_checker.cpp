#include "statuscheck/response_code_checker.h"

#include <exception>

namespace pw
{

TResponseCodeChecker::TResponseCodeChecker(FoundLinkList &links, CrawlState &state,
                                           StatusProbe probe, StatusCheckObserver &observer)
    : m_links(links), m_state(state), m_probe(std::move(probe)), m_observer(observer)
{
}

TResponseCodeChecker::~TResponseCodeChecker()
{
    if (m_running.load())
        m_state.StopRequested = true;
    wait();
}

bool TResponseCodeChecker::start()
{
    if (m_running.exchange(true))
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_state.StopRequested = false;
    m_thread = std::thread([this] {
        Execute();
        m_running = false;
    });
    return true;
}

void TResponseCodeChecker::wait()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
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
    m_state.StopRequested = false;
    m_observer.CheckEnd();
    m_observer.CheckFailed(failure);
}

void TResponseCodeChecker::checkAll()
{
    m_observer.CheckBegin();
    // The length is read again before every target; the list is not rebuilt while a check runs.
    for (qsizetype i = 0; i < m_links.size() && !m_state.StopRequested.load(); ++i) {
        const TFoundlinks entry = m_links.at(i);
        if (!entry.FResponse.isEmpty())
            continue;
        m_links.setResponse(i, m_probe(entry.FPage));
        m_observer.CheckRowDone(i);
    }
    m_state.StopRequested = false;
    m_observer.CheckEnd();
}

} // namespace pw
