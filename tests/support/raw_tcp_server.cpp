/*
 * Implements RawTcpServer and its sessions with plain POSIX sockets on 127.0.0.1. The constructor
 * listens on a system-chosen port and starts an accept thread. Each accepted socket gets its own
 * thread, which runs the session and then closes the socket. Every wait polls in 20 ms ticks, so
 * loops see the stopping flag soon after the destructor sets it; the destructor joins the acceptor
 * before the sessions.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace pw::test
{

namespace
{

// The poll time-out for every wait here, which bounds how long a loop takes to notice shutdown.
constexpr int kTickMs = 20;

int ListenOnLoopback(int *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket() failed");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, and getsockname below reads which one it chose.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length);
    *port = ntohs(addr.sin_port);
    return fd;
}

// Waits up to one tick for the socket to become readable; false when the peer has gone.
bool DrainOnce(int socket)
{
    pollfd p{socket, POLLIN, 0};
    // No data within a tick, or a poll error, counts as the peer still being there.
    if (::poll(&p, 1, kTickMs) <= 0)
        return true;
    char buffer[4096];
    // recv returning 0 (an orderly close) or an error means the peer has gone; any received bytes
    // are discarded.
    return ::recv(socket, buffer, sizeof buffer, 0) > 0;
}

bool SendAll(int socket, const std::string &bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and after a partial send the loop
        // sends the rest.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Reads until the end of the request head (a blank line) or until the peer goes.
void ReadRequestHead(int socket, const std::atomic<bool> &stopping)
{
    std::string seen;
    char buffer[4096];
    // The blank line may arrive split across reads, so the search runs over all the bytes seen so
    // far.
    while (!stopping && seen.find("\r\n\r\n") == std::string::npos) {
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, kTickMs) <= 0)
            continue;
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        seen.append(buffer, size_t(n));
    }
}

} // namespace

RawTcpServer::RawTcpServer(Session session) : m_session(std::move(session))
{
    m_listener = ListenOnLoopback(&m_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

RawTcpServer::~RawTcpServer()
{
    m_stopping = true;
    // Joining the acceptor first means no session thread is added while the list is joined below.
    m_acceptor.join();
    ::close(m_listener);
    std::lock_guard lock(m_mutex);
    for (std::thread &t : m_sessions)
        t.join();
}

void RawTcpServer::acceptLoop()
{
    while (!m_stopping) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, kTickMs) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // The connection is counted before its session thread starts, so connections() includes
        // sessions still running.
        ++m_connections;
        std::lock_guard lock(m_mutex);
        m_sessions.emplace_back([this, client] {
            m_session(client, m_stopping);
            ::close(client);
        });
    }
}

QString RawTcpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

RawTcpServer::Session SilentSession()
{
    return [](int socket, const std::atomic<bool> &stopping) {
        while (!stopping && DrainOnce(socket)) {
        }
    };
}

RawTcpServer::Session TrickleSession(std::string head, std::chrono::milliseconds interval)
{
    return [head, interval](int socket, const std::atomic<bool> &stopping) {
        ReadRequestHead(socket, stopping);
        if (!SendAll(socket, head))
            return;
        auto next = std::chrono::steady_clock::now() + interval;
        while (!stopping) {
            if (std::chrono::steady_clock::now() < next) {
                if (!DrainOnce(socket))
                    return;
                continue;
            }
            if (!SendAll(socket, "x"))
                return;
            // next advances by whole intervals, so with 200 ms the bytes go out at about 200, 400
            // and 600 ms after the head, even when a tick runs late.
            next += interval;
        }
    };
}

RawTcpServer::Session FixedReplySession(std::string bytes)
{
    return [bytes](int socket, const std::atomic<bool> &stopping) {
        ReadRequestHead(socket, stopping);
        // After sending, the write half is shut so the client sees the end of the stream. The
        // socket is then drained for at most 50 ticks, about one second if the client stays
        // silent, before the server closes it.
        SendAll(socket, bytes);
        ::shutdown(socket, SHUT_WR);
        // Let the client read everything before the socket closes.
        for (int i = 0; i < 50 && !stopping && DrainOnce(socket); ++i) {
        }
    };
}

int UnusedLocalPort()
{
    int port = 0;
    // Opens a listener only to learn a free port, then closes it again, leaving nothing listening
    // there.
    const int fd = ListenOnLoopback(&port);
    ::close(fd);
    return port;
}

} // namespace pw::test
