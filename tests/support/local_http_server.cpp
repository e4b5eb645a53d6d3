/*
 * Implements the HTTP test server and the compression helpers. LocalHttpServer wraps a cpp-httplib
 * server, either plain or TLS with one self-signed certificate made on first use. start binds a
 * free loopback port, and the server then serves on its own thread until the destructor stops and
 * joins it. Respond and Redirect build route handlers, and the gzip and deflate helpers produce
 * bodies for content-encoding tests.
 */
#include "local_http_server.h"

#include <csignal>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <zlib.h>

namespace pw::test
{

namespace
{

// A client that gives up mid-answer must not kill the test process with SIGPIPE.
void IgnoreSigpipe()
{
    static std::once_flag once;
    // std::call_once makes the handler change happen once per process, however many servers are
    // built.
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

struct Certificate {
    X509 *cert = nullptr;
    EVP_PKEY *key = nullptr;
};

Certificate MakeSelfSignedCertificate()
{
    Certificate c;
    // An EC key on the P-256 curve; if it or the certificate cannot be allocated, the function
    // throws.
    c.key = EVP_EC_gen("P-256");
    c.cert = X509_new();
    if (!c.key || !c.cert)
        throw std::runtime_error("cannot create a test key or certificate");
    // The version value 2 means an X.509 v3 certificate, which can carry the subjectAltName
    // extension added below.
    X509_set_version(c.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c.cert), 1);
    // Valid from an hour before now until seven days after, so it is already valid when first
    // used.
    X509_gmtime_adj(X509_getm_notBefore(c.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.cert), 7 * 86400);
    X509_set_pubkey(c.cert, c.key);
    X509_NAME *name = X509_get_subject_name(c.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    // The issuer equals the subject, and the certificate is signed with its own key below, which
    // makes it self-signed.
    X509_set_issuer_name(c.cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, c.cert, c.cert, nullptr, nullptr, 0);
    X509_EXTENSION *san =
        X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    if (san) {
        X509_add_ext(c.cert, san, -1);
        X509_EXTENSION_free(san);
    }
    if (X509_sign(c.cert, c.key, EVP_sha256()) == 0)
        throw std::runtime_error("cannot sign the test certificate");
    return c;
}

const Certificate &TestCertificate()
{
    // Built once on the first call and kept for the whole process; it is never freed.
    static const Certificate certificate = MakeSelfSignedCertificate();
    return certificate;
}

std::string Gzip(const std::function<bool(z_stream &)> &feed)
{
    z_stream zs{};
    // Window bits of 15 + 16 make zlib write a gzip header and trailer instead of the zlib
    // wrapper.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out;
    char buffer[65536];
    bool last = false;
    while (!last) {
        // feed sets the next input and returns true for the last piece, which switches deflate to
        // Z_FINISH.
        last = feed(zs);
        // Drains output in 64 KiB pieces until deflate leaves space free, which means it has taken
        // all input or has finished the stream.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return out;
}

} // namespace

Handler Respond(int status, std::string body, std::string contentType)
{
    // The body and type are copied into the handler, so it can answer any number of requests.
    return [=](const httplib::Request &, httplib::Response &res) {
        res.status = status;
        res.set_content(body, contentType.c_str());
    };
}

Handler Redirect(int status, std::string location)
{
    return [=](const httplib::Request &, httplib::Response &res) {
        res.status = status;
        res.set_header("Location", location);
        // A small HTML body with the target link comes along with the Location header.
        res.set_content("<a href=\"" + location + "\">moved</a>", "text/html");
    };
}

LocalHttpServer::LocalHttpServer(Scheme scheme) : m_scheme(scheme)
{
    IgnoreSigpipe();
    if (scheme == Https) {
        const Certificate &c = TestCertificate();
        m_server = std::make_unique<httplib::SSLServer>(c.cert, c.key);
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    if (!m_server->is_valid())
        throw std::runtime_error("cannot create the test HTTP server");
    // One request per connection, so that stopping never waits on an idle keep-alive.
    m_server->set_keep_alive_max_count(1);
}

LocalHttpServer::~LocalHttpServer()
{
    // Only a started server has a thread to stop and join.
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

LocalHttpServer &LocalHttpServer::get(const std::string &pattern, Handler handler)
{
    m_server->Get(pattern, std::move(handler));
    return *this;
}

void LocalHttpServer::start()
{
    // The system picks the port and it is returned here; a value of zero or less means binding
    // failed.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("cannot bind the test HTTP server");
    // listen_after_bind blocks, so it runs on m_thread until stop().
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() does nothing before the server runs, so wait for it to run.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

QString LocalHttpServer::url(const QString &path) const
{
    const QString scheme = m_scheme == Https ? QStringLiteral("https") : QStringLiteral("http");
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_port).arg(path);
}

std::string GzipCompress(const std::string &data)
{
    return Gzip([&](z_stream &zs) {
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        zs.avail_in = uInt(data.size());
        return true;
    });
}

std::string GzipRepeatedByte(char byte, size_t count)
{
    // Feeds the same 1 MiB block again and again: for a count of 3000000 it feeds 1048576, 1048576
    // and 902848 bytes, the last with Z_FINISH.
    const std::string block(1 << 20, byte);
    size_t left = count;
    return Gzip([&](z_stream &zs) {
        const size_t n = std::min(left, block.size());
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.data()));
        zs.avail_in = uInt(n);
        left -= n;
        return left == 0;
    });
}

std::string DeflateCompress(const std::string &data, bool zlibWrapped)
{
    z_stream zs{};
    // Window bits of 15 give a zlib header and checksum, and -15 gives raw deflate with neither.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, zlibWrapped ? 15 : -15, 8,
                 Z_DEFAULT_STRATEGY);
    // deflateBound leaves room for the whole output, so one Z_FINISH call completes the stream and
    // total_out is its length.
    std::string out(deflateBound(&zs, uLong(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

} // namespace pw::test
