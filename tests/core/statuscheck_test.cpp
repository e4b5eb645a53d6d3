/*
 * Tests a checker that runs on its own thread over a shared list of found links, asks a probe for
 * the status of each entry whose status is still empty, writes each answer back into that entry
 * and reports begin, each finished row and end to an observer. The fixture fills the list, hands
 * out a probe that records every URL it is asked about, and owns an observer that records the
 * calls it receives as text. Each test starts the checker, waits for it, and then compares the
 * probed URLs, the stored statuses and the observer's events. The cases cover stop requests, a
 * probe that throws, parallel requests and a limit on how often requests start.
 */
#include "qstring_printer.h"
#include "statuscheck/response_code_checker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace pw;

namespace
{

// Records the hand-overs in order, as text.
class RecordingObserver : public StatusCheckObserver
{
  public:
    void CheckBegin() override { add(QStringLiteral("begin")); }
    void CheckRowDone(qsizetype row) override { add(QStringLiteral("row %1").arg(row)); }
    void CheckEnd() override { add(QStringLiteral("end")); }
    void CheckFailed(const QString &message) override { add(QStringLiteral("failed ") + message); }

    // Returns a copy taken under the lock, so the test thread can read it while the checker thread
    // may still be adding events.
    QStringList events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

  private:
    void add(const QString &event)
    {
        std::lock_guard lock(m_mutex);
        m_events << event;
    }

    // Mutable so that the const events() can lock it too.
    mutable std::mutex m_mutex;
    QStringList m_events;
};

class StatusCheckTest : public ::testing::Test
{
  protected:
    // Each pair gives a URL and its status; the status becomes the entry's FResponse, and an empty
    // status marks an entry that the checker still has to probe. The other two fields are fixed as
    // "Internal" and "1".
    void setLinks(const std::vector<std::pair<const char *, const char *>> &entries)
    {
        std::vector<TFoundlinks> links;
        for (const auto &[url, status] : entries)
            links.push_back({QString::fromLatin1(url), QStringLiteral("Internal"),
                             QStringLiteral("1"), QString::fromLatin1(status)});
        // Replaces the whole list, so every test starts from exactly the entries it passes in.
        m_links.assign(std::move(links));
    }

    QStringList statuses() const
    {
        QStringList out;
        for (const TFoundlinks &link : m_links.snapshot())
            out << link.FResponse;
        return out;
    }

    // A probe that answers "2" + the last character of the URL, and records what it was asked.
    StatusProbe recordingProbe()
    {
        return [this](const QString &url) {
            std::lock_guard lock(m_probedMutex);
            m_probed << url;
            return QStringLiteral("20") + url.back();
        };
    }

    FoundLinkList m_links;
    RecordingObserver m_observer;
    std::mutex m_probedMutex;
    QStringList m_probed;
};

} // namespace

TEST_F(StatusCheckTest, ProbesOnlyUncheckedEntriesInListOrder)
{
    // The second entry already holds "404", so only rows 0 and 2 are probed, and only those rows
    // are reported to the observer.
    setLinks({{"http://s/1", ""}, {"http://s/2", "404"}, {"http://s/3", ""}});
    TResponseCodeChecker checker(m_links, recordingProbe(), m_observer);
    ASSERT_TRUE(checker.start());
    checker.wait();
    EXPECT_EQ(m_probed, QStringList({"http://s/1", "http://s/3"}));
    EXPECT_EQ(statuses(), QStringList({"201", "404", "203"}));
    EXPECT_EQ(m_observer.events(), QStringList({"begin", "row 0", "row 2", "end"}));
    EXPECT_FALSE(checker.isRunning());

    // A second run after a finished one sends no requests.
    m_probed.clear();
    // Every status is filled by now, so a restart finds nothing left to probe.
    ASSERT_TRUE(checker.start());
    checker.wait();
    EXPECT_TRUE(m_probed.isEmpty());
}

TEST_F(StatusCheckTest, EmptyListEndsAtOnce)
{
    // m_links is never filled here, yet the observer still receives both begin and end.
    TResponseCodeChecker checker(m_links, recordingProbe(), m_observer);
    ASSERT_TRUE(checker.start());
    checker.wait();
    EXPECT_EQ(m_observer.events(), QStringList({"begin", "end"}));
}

TEST_F(StatusCheckTest, StopLetsTheCurrentRequestFinishAndResumesLater)
{
    setLinks({{"http://s/1", ""}, {"http://s/2", ""}, {"http://s/3", ""}});
    // STOP is pressed while the second request is in progress.
    TResponseCodeChecker *running = nullptr;
    // The stop arrives from inside the probe while it is answering the second URL, so that request
    // still completes and its "202" is stored.
    StatusProbe probe = [&running, inner = recordingProbe()](const QString &url) {
        if (url.endsWith(u'2'))
            running->requestStop();
        return inner(url);
    };
    TResponseCodeChecker checker(m_links, probe, m_observer);
    // Set before start(), so the probe never sees a null pointer; it cannot be set earlier because
    // the checker needs the probe to be constructed.
    running = &checker;
    checker.requestStop(); // a stale stop is cleared by the start
    ASSERT_TRUE(checker.start());
    checker.wait();
    EXPECT_EQ(statuses(), QStringList({"201", "202", ""}));
    EXPECT_EQ(m_observer.events(), QStringList({"begin", "row 0", "row 1", "end"}));

    m_probed.clear();
    // The restart picks up only the entry left empty, which is the third one.
    ASSERT_TRUE(checker.start());
    checker.wait();
    EXPECT_EQ(m_probed, QStringList{"http://s/3"});
    EXPECT_EQ(statuses(), QStringList({"201", "202", "203"}));
}

TEST_F(StatusCheckTest, RunsOnItsOwnThreadOneAtATime)
{
    setLinks({{"http://s/1", ""}});
    std::mutex gate;
    // Locked by the test thread, so the probe blocks on the worker thread until gate.unlock().
    // That keeps the checker busy while isRunning() and the second start() are checked.
    gate.lock();
    std::thread::id probeThread;
    StatusProbe probe = [&](const QString &) {
        probeThread = std::this_thread::get_id();
        std::lock_guard wait(gate);
        return QStringLiteral("200");
    };
    TResponseCodeChecker checker(m_links, probe, m_observer);
    ASSERT_TRUE(checker.start());
    EXPECT_TRUE(checker.isRunning());
    // A start while a run is in progress is refused.
    EXPECT_FALSE(checker.start());
    gate.unlock();
    checker.wait();
    // Shows that the probe ran on a different thread from the test.
    EXPECT_NE(probeThread, std::this_thread::get_id());
    EXPECT_EQ(statuses(), QStringList{"200"});
    EXPECT_EQ(m_observer.events(), QStringList({"begin", "row 0", "end"}));
}

TEST_F(StatusCheckTest, AnErrorRestoresTheFrontEndAndIsReported)
{
    setLinks({{"http://s/1", ""}, {"http://s/2", ""}});
    // Throws on the second URL. The events show row 0, then end, then the failure carrying the
    // exception's message, and row 1 is never reported.
    StatusProbe probe = [](const QString &url) -> QString {
        if (url.endsWith(u'2'))
            throw std::runtime_error("probe broke");
        return QStringLiteral("200");
    };
    TResponseCodeChecker checker(m_links, probe, m_observer);
    ASSERT_TRUE(checker.start());
    checker.wait();
    EXPECT_EQ(m_observer.events(), QStringList({"begin", "row 0", "end", "failed probe broke"}));
    EXPECT_FALSE(checker.isRunning());
}

TEST_F(StatusCheckTest, ParallelRequestsAreStoredAndReportedInListOrder)
{
    setLinks({{"http://s/1", ""},
              {"http://s/2", ""},
              {"http://s/3", "500"},
              {"http://s/4", ""},
              {"http://s/5", ""},
              {"http://s/6", ""},
              {"http://s/7", ""},
              {"http://s/8", ""},
              {"http://s/9", ""}});
    // Guards inFlight and peak, which the probe updates from several threads.
    std::mutex lock;
    int inFlight = 0;
    int peak = 0;
    // Answers take different times, so they come back out of order.
    StatusProbe probe = [&, inner = recordingProbe()](const QString &url) {
        {
            std::lock_guard guard(lock);
            // Records the largest number of probes running at the same moment.
            peak = std::max(peak, ++inFlight);
        }
        // The delay depends on the URL's last digit: for 1, 7 % 5 = 2 gives 40 ms; for 2, 14 % 5 =
        // 4 gives 60 ms; for 5, 35 % 5 = 0 gives 20 ms. Later URLs can therefore finish before
        // earlier ones.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(20 + (url.back().digitValue() * 7) % 5 * 10));
        {
            std::lock_guard guard(lock);
            --inFlight;
        }
        return inner(url);
    };
    // The fourth argument lets up to 4 requests run at once.
    TResponseCodeChecker checker(m_links, probe, m_observer, 4);
    ASSERT_TRUE(checker.start());
    checker.wait();
    // Statuses and row events come out in list order even though the answers arrive out of order.
    // Row 2, which was prefilled with "500", is neither probed nor reported.
    EXPECT_EQ(statuses(),
              QStringList({"201", "202", "500", "204", "205", "206", "207", "208", "209"}));
    EXPECT_EQ(m_observer.events(), QStringList({"begin", "row 0", "row 1", "row 3", "row 4",
                                                "row 5", "row 6", "row 7", "row 8", "end"}));
    // Nine entries minus the one prefilled entry gives 8 probes.
    EXPECT_EQ(m_probed.size(), 8);
    EXPECT_LE(peak, 4);
    // A peak of at least 2 shows that the requests really overlapped, and the check at 206 shows
    // the limit of 4 was kept.
    EXPECT_GE(peak, 2);
}

TEST_F(StatusCheckTest, ParallelStopLetsTheRequestsInFlightFinish)
{
    setLinks({{"http://s/1", ""},
              {"http://s/2", ""},
              {"http://s/3", ""},
              {"http://s/4", ""},
              {"http://s/5", ""},
              {"http://s/6", ""}});
    std::mutex lock;
    std::condition_variable changed;
    int entered = 0;
    bool released = false;
    // Every probe blocks on the condition variable until the test sets released. Each entering
    // probe notifies, so the test can count how many are in flight.
    StatusProbe probe = [&, inner = recordingProbe()](const QString &url) {
        std::unique_lock guard(lock);
        ++entered;
        changed.notify_all();
        changed.wait(guard, [&] { return released; });
        return inner(url);
    };
    TResponseCodeChecker checker(m_links, probe, m_observer, 3);
    ASSERT_TRUE(checker.start());
    {
        std::unique_lock guard(lock);
        // Waits until all 3 allowed requests are inside the probe, then stops the checker before
        // releasing them.
        changed.wait(guard, [&] { return entered == 3; });
        checker.requestStop();
        released = true;
        changed.notify_all();
    }
    checker.wait();
    // The three requests already in flight finish and are stored, while the last three entries
    // stay empty.
    EXPECT_EQ(statuses(), QStringList({"201", "202", "203", "", "", ""}));
    EXPECT_EQ(m_observer.events(), QStringList({"begin", "row 0", "row 1", "row 2", "end"}));
}

TEST_F(StatusCheckTest, RateLimitSpacesTheStartsWhateverTheParallelism)
{
    setLinks({{"http://s/1", ""},
              {"http://s/2", ""},
              {"http://s/3", ""},
              {"http://s/4", ""},
              {"http://s/5", ""}});
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> starts;
    StatusProbe probe = [&, inner = recordingProbe()](const QString &url) {
        {
            std::lock_guard guard(lock);
            starts.push_back(std::chrono::steady_clock::now());
        }
        return inner(url);
    };
    // Up to 8 requests may run at once, with 20 as the rate, so only the rate can space out the
    // five starts.
    TResponseCodeChecker checker(m_links, probe, m_observer, 8, 20);
    ASSERT_TRUE(checker.start());
    checker.wait();
    ASSERT_EQ(starts.size(), 5u);
    // Sorted because the start times were pushed from several threads.
    std::sort(starts.begin(), starts.end());
    // 20 a second: one start every 50 ms (a little less between two where the first was late).
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], std::chrono::milliseconds(35)) << i;
    // Five starts leave four gaps; at 50 ms each that is 200 ms, and 190 ms leaves room for timer
    // slack.
    EXPECT_GE(starts.back() - starts.front(), std::chrono::milliseconds(190));
    // Because the starts are spaced apart, the URLs are probed in list order even with 8 allowed
    // in parallel.
    EXPECT_EQ(m_probed,
              QStringList({"http://s/1", "http://s/2", "http://s/3", "http://s/4", "http://s/5"}));
}
