#pragma once

// Servers on 127.0.0.1 for tests that talk HTTP. Each listens on a free port chosen by the
// system and serves from its own threads until it is destroyed.
//
//   LocalHttpServer site;                       // or LocalHttpServer(LocalHttpServer::Https)
//   site.get("/", Respond(200, "<p>hi</p>"));
//   site.start();
//   FetchPage(site.url("/"), ...);
//
//   RawTcpServer silent(SilentSession());       // accepts and never answers
//   RawTcpServer slow(TrickleSession(head, 200ms));

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pw::test
{

using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

// An answer with that status and body.
Handler Respond(int status, std::string body, std::string contentType = "text/html");
// A redirect answer to location, with a short body.
Handler Redirect(int status, std::string location);

// cpp-httplib with a route table, plain or TLS. TLS uses a self-signed certificate for
// 127.0.0.1 and localhost that is generated once per test process.
class LocalHttpServer
{
  public:
    enum Scheme { Http, Https };

    explicit LocalHttpServer(Scheme scheme = Http);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    // Adds a GET route before start(); the pattern is a regular expression over the path.
    LocalHttpServer &get(const std::string &pattern, Handler handler);
    // Binds a free port and starts serving; returns once the server accepts connections.
    void start();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path (or https for a TLS server).
    QString url(const QString &path = QStringLiteral("/")) const;
    // For settings that the helpers above do not cover; only before start().
    httplib::Server &server() { return *m_server; }

  private:
    Scheme m_scheme;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};

// A TCP server that runs a session on every accepted connection, each in its own thread, for
// answers that cpp-httplib cannot give (silence, a trickle, exact bytes). A session gets the
// connected socket and a flag that is set when the server shuts down; the server closes the
// socket after the session returns.
class RawTcpServer
{
  public:
    using Session = std::function<void(int socket, const std::atomic<bool> &stopping)>;

    explicit RawTcpServer(Session session);
    ~RawTcpServer();
    RawTcpServer(const RawTcpServer &) = delete;
    RawTcpServer &operator=(const RawTcpServer &) = delete;

    int port() const { return m_port; }
    QString url(const QString &path = QStringLiteral("/")) const;
    // Connections accepted so far.
    int connections() const { return m_connections.load(); }

  private:
    void acceptLoop();

    Session m_session;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_sessions;
};

// Reads whatever the client sends and never answers.
RawTcpServer::Session SilentSession();
// Sends head at once, then one byte ('x') per interval until the client goes away.
RawTcpServer::Session TrickleSession(std::string head, std::chrono::milliseconds interval);
// Waits for the request head, sends these exact bytes and closes the connection.
RawTcpServer::Session FixedReplySession(std::string bytes);

// A port on 127.0.0.1 where nothing listens.
int UnusedLocalPort();

// gzip (RFC 1952) of the data, and of count copies of one byte (streamed, for large sizes).
std::string GzipCompress(const std::string &data);
std::string GzipRepeatedByte(char byte, size_t count);
// deflate (RFC 1951) of the data, inside a zlib wrapper (RFC 1950) or bare.
std::string DeflateCompress(const std::string &data, bool zlibWrapped);

} // namespace pw::test
