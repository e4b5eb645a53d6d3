// Connections kept open between the fetches of one thread: reused when they can be, never when a
// transfer left them unfinished or the server has dropped them, never across TLS settings or
// threads.
#include "fetch/curl_transfer.h"
#include "fetch/fetcher.h"
#include "fetch_test_options.h"
#include "local_http_server.h"
#include "qstring_printer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <thread>

namespace pw
{
namespace
{

using namespace std::chrono_literals;
using test::RawTcpServer;
using test::TestFetchOptions;

enum class Answer {
    Page,    // 200 with the body of the route, connection kept open
    Bytes,   // the exact bytes of the route, connection kept open
    Trickle, // a head announcing 100000 bytes, then one byte every 20 ms
    Silence, // nothing at all
};

struct Route {
    Answer answer = Answer::Page;
    std::string content; // the body for Page, the whole answer for Bytes
};

struct SeenRequest {
    int connection;
    std::string path;
    std::string userAgent;
};

bool SendAll(int socket, const std::string &bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Waits up to 20 ms for input; false when the peer has closed the connection.
bool PeerStillThere(int socket)
{
    pollfd p{socket, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0)
        return true;
    char buffer[4096];
    return ::recv(socket, buffer, sizeof buffer, 0) > 0;
}

// The next request head on the connection, or empty when the peer went away first.
std::string ReadHead(int socket, const std::atomic<bool> &stopping)
{
    std::string seen;
    char buffer[4096];
    while (!stopping && seen.find("\r\n\r\n") == std::string::npos) {
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        seen.append(buffer, size_t(n));
    }
    return seen;
}

std::string HeaderValue(const std::string &head, const std::string &name)
{
    const size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size() + 4;
    return head.substr(start, head.find("\r\n", start) - start);
}

// An HTTP/1.1 server on 127.0.0.1 that keeps connections open and records every request with
// the connection it came on. answersPerConnection > 0 makes it hang up, without answering, on
// a request past that many on one connection; closeAfterAnswer makes it close each connection
// right after its first answer, as a server does whose idle time-out is short.
class KeepAliveServer
{
  public:
    explicit KeepAliveServer(std::map<std::string, Route> routes, int answersPerConnection = 0,
                             bool closeAfterAnswer = false)
        : m_routes(std::move(routes)), m_answersPerConnection(answersPerConnection),
          m_closeAfterAnswer(closeAfterAnswer),
          m_server([this](int socket, const std::atomic<bool> &stopping) {
              serve(socket, stopping);
              ++m_closed;
          })
    {
    }

    QString url(const QString &path) const { return m_server.url(path); }
    int connections() const { return m_server.connections(); }
    // Connections that the client has closed (or the server has ended) so far.
    int closed() const { return m_closed.load(); }
    std::vector<SeenRequest> seen() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

  private:
    void serve(int socket, const std::atomic<bool> &stopping)
    {
        int connection = 0;
        int answered = 0;
        {
            std::lock_guard lock(m_mutex);
            connection = ++m_nextConnection;
        }
        for (;;) {
            const std::string head = ReadHead(socket, stopping);
            if (head.empty())
                return;
            const size_t pathStart = head.find(' ') + 1;
            const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
            {
                std::lock_guard lock(m_mutex);
                m_seen.push_back({connection, path, HeaderValue(head, "User-Agent")});
            }
            if (m_answersPerConnection > 0 && answered == m_answersPerConnection)
                return;
            ++answered;
            const auto route = m_routes.find(path);
            if (route == m_routes.end() || !answer(socket, route->second, stopping))
                return;
            if (m_closeAfterAnswer)
                return;
        }
    }

    // False when the connection is to be closed.
    static bool answer(int socket, const Route &route, const std::atomic<bool> &stopping)
    {
        switch (route.answer) {
        case Answer::Page:
            return SendAll(socket,
                           "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(route.content.size()) + "\r\n\r\n" + route.content);
        case Answer::Bytes:
            return SendAll(socket, route.content);
        case Answer::Trickle:
            if (!SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                 "Content-Length: 100000\r\n\r\n"))
                return false;
            while (!stopping && PeerStillThere(socket) && SendAll(socket, "x")) {
            }
            return false;
        case Answer::Silence:
            while (!stopping && PeerStillThere(socket)) {
            }
            return false;
        }
        return false;
    }

    const std::map<std::string, Route> m_routes;
    const int m_answersPerConnection;
    const bool m_closeAfterAnswer;
    mutable std::mutex m_mutex;
    std::vector<SeenRequest> m_seen;
    int m_nextConnection = 0;
    std::atomic<int> m_closed{0};
    RawTcpServer m_server; // last: its sessions use the members above until it is destroyed
};

const std::map<std::string, Route> kPages = {
    {"/a", {Answer::Page, "<p>page a</p>"}},
    {"/b", {Answer::Page, "<p>page b</p>"}},
};

TEST(FetchKeepAlive, FetchesInARowOnOneThreadShareOneConnection)
{
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        KeepAliveServer server(kPages);
        FetchOptions options = TestFetchOptions(stack);
        EXPECT_EQ(FetchPage(server.url("/a"), options).body, "<p>page a</p>\r\n");
        options.userAgent = QStringLiteral("SecondAgent/2.0");
        EXPECT_EQ(FetchPage(server.url("/b"), options).body, "<p>page b</p>\r\n");
        EXPECT_EQ(ProbeStatus(server.url("/a"), options), "200");

        EXPECT_EQ(server.connections(), 1);
        const std::vector<SeenRequest> seen = server.seen();
        ASSERT_EQ(seen.size(), 3u);
        // Each request carries its own user agent, also on a reused connection.
        EXPECT_EQ(seen[0].userAgent, "PagewardenTest/1.0");
        EXPECT_EQ(seen[1].userAgent, "SecondAgent/2.0");
        EXPECT_EQ(seen[2].userAgent, "SecondAgent/2.0");
    }
}

TEST(FetchKeepAlive, EachThreadHasItsOwnConnectionsAndClosesThemWhenItEnds)
{
    KeepAliveServer server(kPages);
    const FetchOptions options = TestFetchOptions(HttpStack::V1);
    EXPECT_EQ(FetchPage(server.url("/a"), options).statusCode, 200);
    std::thread worker([&] {
        EXPECT_EQ(FetchPage(server.url("/a"), options).statusCode, 200);
        EXPECT_EQ(FetchPage(server.url("/b"), options).statusCode, 200);
    });
    worker.join();
    EXPECT_EQ(server.connections(), 2);

    // The worker's connection is closed with its thread; this thread's stays open.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (server.closed() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(server.closed(), 1);
    EXPECT_EQ(FetchPage(server.url("/b"), options).body, "<p>page b</p>\r\n");
    EXPECT_EQ(server.connections(), 2);
}

// A transfer that ends early leaves unread data behind (or a server still busy with it): its
// connection must be closed, and the next fetch must get its own page on a new one.
TEST(FetchKeepAlive, UnfinishedTransferLeavesNoConnectionToReuse)
{
    std::map<std::string, Route> routes = kPages;
    routes["/slow"] = {Answer::Trickle, {}};
    routes["/silent"] = {Answer::Silence, {}};
    routes["/ftp"] = {Answer::Bytes, "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\n"
                                     "Content-Length: 20\r\n\r\n<p>moved to ftp</p>\n"};
    // Plain, so that the transfer itself is cut: a compressed body is read whole first.
    const std::string huge(size_t(kFetchSizeLimit) + 4096, 'a');
    routes["/huge"] = {Answer::Bytes, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                      "Content-Length: " +
                                          std::to_string(huge.size()) + "\r\n\r\n" + huge};
    const struct {
        const char *path;
        bool stop;
        qint32 v1Status, v3Status;
        const char *v1Error, *v3Error;
    } rows[] = {
        {"/slow", true, -1, 404, "stopped", "stopped"},
        {"/silent", false, -1, 404, "Read timed out", "connection time-out"},
        {"/ftp", false, 302, 302, "refused", "refused"},
        {"/huge", false, kStatusTooLarge, kStatusTooLarge, "cut off", "cut off"},
    };
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(test::StackName(stack)) + " " + row.path);
            KeepAliveServer server(routes);
            const FetchOptions options = TestFetchOptions(stack, 400, 300);
            ASSERT_EQ(FetchPage(server.url("/a"), options).statusCode, 200);

            std::atomic<bool> stop{false};
            std::thread stopper([&] {
                if (row.stop) {
                    std::this_thread::sleep_for(100ms);
                    stop = true;
                }
            });
            const FetchResult cut = FetchPage(server.url(row.path), options, &stop);
            stopper.join();
            EXPECT_EQ(cut.statusCode, stack == HttpStack::V1 ? row.v1Status : row.v3Status);
            EXPECT_TRUE(
                cut.errorMessage.contains(stack == HttpStack::V1 ? row.v1Error : row.v3Error))
                << cut.errorMessage.toStdString();
            EXPECT_EQ(server.connections(), 1); // the cut request itself reused the connection

            EXPECT_EQ(FetchPage(server.url("/b"), options).body, "<p>page b</p>\r\n");
            EXPECT_EQ(server.connections(), 2);
        }
    }
}

// A kept connection may be gone by the time it is used again: closed by the server while idle,
// or closed just as the next request arrives on it.
TEST(FetchKeepAlive, ServerDroppingAKeptConnectionDoesNotFailTheNextFetch)
{
    const struct {
        const char *name;
        int answersPerConnection;
        bool closeAfterAnswer;
    } rows[] = {
        {"closed while idle", 0, true},
        {"closed on the next request", 1, false},
    };
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(test::StackName(stack)) + " " + row.name);
            KeepAliveServer server(kPages, row.answersPerConnection, row.closeAfterAnswer);
            const FetchOptions options = TestFetchOptions(stack);
            EXPECT_EQ(FetchPage(server.url("/a"), options).body, "<p>page a</p>\r\n");
            std::this_thread::sleep_for(50ms); // let an idle close arrive
            const FetchResult second = FetchPage(server.url("/b"), options);
            EXPECT_EQ(second.statusCode, 200) << second.errorMessage.toStdString();
            EXPECT_EQ(second.body, "<p>page b</p>\r\n");
            EXPECT_EQ(server.connections(), 2);
        }
    }
}

// libcurl keeps connections apart by their TLS settings: one opened without verifying the
// certificate must never carry a request that verifies.
TEST(FetchKeepAlive, UnverifiedTlsConnectionIsNeverReusedForAVerifiedRequest)
{
    test::LocalHttpServer secure(test::LocalHttpServer::Https);
    // Two answers per connection: the second one closes it, so that none is left idle.
    secure.server().set_keep_alive_max_count(2);
    std::mutex mutex;
    std::set<int> clientPorts;
    secure.get("/", [&](const httplib::Request &request, httplib::Response &response) {
        std::lock_guard lock(mutex);
        clientPorts.insert(request.remote_port);
        response.set_content("<p>secure</p>", "text/html");
    });
    secure.start();
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        clientPorts.clear();
        FetchOptions unverified = TestFetchOptions(stack);
        unverified.verifyCertificates = false;
        FetchOptions verified = unverified;
        verified.verifyCertificates = true;

        EXPECT_EQ(FetchPage(secure.url("/"), unverified).statusCode, 200);
        const FetchResult refused = FetchPage(secure.url("/"), verified);
        EXPECT_EQ(refused.statusCode, stack == HttpStack::V1 ? -1 : 404);
        EXPECT_TRUE(refused.errorMessage.contains("certificate", Qt::CaseInsensitive))
            << refused.errorMessage.toStdString();
        EXPECT_EQ(FetchPage(secure.url("/"), unverified).body, "<p>secure</p>\r\n");
        std::lock_guard lock(mutex);
        EXPECT_EQ(clientPorts.size(), 1u); // the unverified requests shared their connection
    }
}

// A request made from inside another request (here from its head check) cannot use the busy
// handles of its thread; it gets its own, and both complete.
TEST(FetchKeepAlive, NestedRequestGetsHandlesOfItsOwn)
{
    KeepAliveServer server(kPages);
    detail::TransferOutcome inner;
    detail::TransferRequest outer;
    outer.url = server.url("/a");
    outer.totalLimitMs = 5000;
    outer.checkHead = [&](const detail::ResponseHead &) {
        detail::TransferRequest nested = outer;
        nested.url = server.url("/b");
        nested.checkHead = nullptr;
        inner = detail::RunTransfer(nested);
        return QString();
    };
    const detail::TransferOutcome got = detail::RunTransfer(outer);
    EXPECT_EQ(got.end, detail::TransferEnd::Complete) << got.error.toStdString();
    EXPECT_EQ(got.body, "<p>page a</p>");
    EXPECT_EQ(inner.end, detail::TransferEnd::Complete) << inner.error.toStdString();
    EXPECT_EQ(inner.body, "<p>page b</p>");
}

} // namespace
} // namespace pw
