// CPU time of one page fetch over loopback: a ~25 KB page sent gzip-compressed by a small
// keep-alive server in this process. The CPU column counts the fetching thread only, so the
// server's work is left out. Run: build/bench/fetch_bench
#include "fetch/fetcher.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace pw;

namespace
{

// About 25 KB of markup with varied text, which gzip shrinks to about a third like the pages of
// the benchmark site (a repetitive page would shrink far more and inflate faster).
QByteArray TypicalPage()
{
    // A fixed seed makes the generator give the same page on every run; each call returns 16 bits
    // of the new state.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    QList<QByteArray> vocabulary;
    // Builds 400 words of 2 to 9 letters: the first letter comes from all 26, the later ones from
    // the first 12 of the list.
    for (int v = 0; v < 400; ++v) {
        static const char letters[] = "etaoinshrdlucmfwypvbgkqjxz";
        QByteArray w;
        const int length = 2 + int(next() % 8);
        for (int i = 0; i < length; ++i)
            w += letters[next() % (i == 0 ? 26 : 12)];
        vocabulary += w;
    }
    const auto word = [&] { return vocabulary[next() % vocabulary.size()]; };
    QByteArray page = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<title>Example page</title></head><body>\n<nav><ul>";
    for (int i = 0; i < 40; ++i)
        page += "<li><a href=\"/" + word() + "/\">" + word() + "</a></li>";
    page += "</ul></nav>\n<main>";
    // Adds paragraphs of 40 words, with a link at position 20, until the page holds at least 25000
    // bytes; the last paragraph may push it past that.
    while (page.size() < 25000) {
        page += "<p>";
        for (int i = 0; i < 40; ++i)
            page += (i == 20 ? "<a href=\"/articles/" + word() + ".html\">" + word() + "</a>"
                             : word()) +
                    ' ';
        page += "</p>\n";
    }
    page += "</main></body></html>\n";
    return page;
}

// Bitwise CRC-32 with an all-ones start and a final inversion, as the gzip trailer needs. 0u -
// (crc & 1u) is all ones only when the low bit is set, so the polynomial is XORed in without a
// branch.
quint32 Crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Least significant byte first, the order the gzip trailer uses.
void AppendLittleEndian(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// gzip (RFC 1952) around the raw deflate stream inside qCompress's zlib stream.
QByteArray Gzip(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 6); // 4-byte length, 2-byte header, ..., 4-byte adler
    // The fixed ten-byte gzip header; the explicit size keeps the embedded zero bytes, where a
    // plain char pointer would stop at the first one.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    // For a 10,000-byte zlib result this keeps the 9,990 bytes between the 6 leading bytes and the
    // 4 trailing ones.
    out += zlib.mid(6, zlib.size() - 6 - 4);
    AppendLittleEndian(out, Crc32(data));
    // The trailer holds the CRC and the size of the uncompressed data.
    AppendLittleEndian(out, quint32(data.size()));
    return out;
}

// Answers every request on every connection with the same bytes, keeping connections open.
class KeepAliveServer
{
  public:
    // The address is zero-initialized, so the port is 0 and the system picks a free one;
    // getsockname then reads it back. The acceptor thread starts last, after m_port is set.
    explicit KeepAliveServer(std::string reply) : m_reply(std::move(reply))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_listener, 64);
        socklen_t length = sizeof addr;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &length);
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    // Both loops poll with a 20 ms timeout and so notice m_stopping within about that time. The
    // acceptor is joined before m_mutex is taken, so no session can be added while the sessions
    // are joined.
    ~KeepAliveServer()
    {
        m_stopping = true;
        m_acceptor.join();
        ::close(m_listener);
        std::lock_guard lock(m_mutex);
        for (std::thread &t : m_sessions)
            t.join();
    }
    // The server ignores the path, so any URL on this port gets the same reply.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/page.html").arg(m_port); }
    int connections() const { return m_connections.load(); }

  private:
    // The poll timeout lets the loop recheck m_stopping; each accepted connection is counted and
    // served on its own thread.
    void acceptLoop()
    {
        while (!m_stopping) {
            pollfd p{m_listener, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            ++m_connections;
            std::lock_guard lock(m_mutex);
            m_sessions.emplace_back([this, client] {
                serve(client);
                ::close(client);
            });
        }
    }
    // Each "\r\n\r\n" in the buffered input counts as one whole request and is answered with the
    // full reply, so pipelined requests in one read are all served. The session ends when the peer
    // closes, a receive fails or a send fails. MSG_NOSIGNAL turns a write to a closed peer into an
    // error instead of SIGPIPE.
    void serve(int socket)
    {
        std::string pending;
        char buffer[8192];
        while (!m_stopping) {
            pollfd p{socket, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            pending.append(buffer, size_t(n));
            size_t end;
            while ((end = pending.find("\r\n\r\n")) != std::string::npos) {
                pending.erase(0, end + 4);
                size_t sent = 0;
                while (sent < m_reply.size()) {
                    const ssize_t s =
                        ::send(socket, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
                    if (s <= 0)
                        return;
                    sent += size_t(s);
                }
            }
        }
    }

    std::string m_reply;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    // With keep-alive reuse this stays low; it rises when the fetcher opens a new connection per
    // fetch.
    std::atomic<int> m_connections{0};
    std::thread m_acceptor;
    std::mutex m_mutex;
    // Guarded by m_mutex, because the acceptor adds to it while the destructor joins it.
    std::vector<std::thread> m_sessions;
};

// The Content-Length is that of the compressed body, the bytes actually sent.
std::string GzipReply(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
           "Content-Encoding: gzip\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
}

void BM_FetchGzipPage(benchmark::State &state)
{
    const QByteArray gzipped = Gzip(TypicalPage());
    KeepAliveServer server(GzipReply(gzipped));
    FetchOptions options;
    // Argument 1 selects HttpStack::V1; any other value, here 3, selects V3.
    options.httpStack = state.range(0) == 1 ? HttpStack::V1 : HttpStack::V3;
    options.userAgent = QStringLiteral("PagewardenBench/1.0");
    const QString url = server.url();
    qint64 bytes = 0;
    for (auto _ : state) {
        const FetchResult result = FetchPage(url, options);
        // The first answer other than 200 stops the loop.
        if (result.statusCode != 200) {
            state.SkipWithError("the fetch did not answer 200");
            break;
        }
        bytes += result.body.size();
    }
    state.SetLabel(state.range(0) == 1 ? "V1" : "V3");
    // The mean body size per iteration, with the divisor kept at least 1, shown next to
    // gzip_bytes, the compressed size.
    state.counters["page_chars"] = double(bytes) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["connections"] = server.connections();
    state.counters["gzip_bytes"] = double(gzipped.size());
}
BENCHMARK(BM_FetchGzipPage)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
