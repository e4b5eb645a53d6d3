#include "fetch/body_decoding.h"

#include <QList>
#include <algorithm>
#include <libdeflate.h>
#include <memory>

namespace pw::detail
{

namespace
{

struct DecompressorFree {
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

// One decompressor per thread: it holds no state between calls, only its tables.
libdeflate_decompressor *ThreadDecompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
        throw std::bad_alloc();
    return decompressor.get();
}

using DecompressFn = libdeflate_result (*)(libdeflate_decompressor *, const void *, size_t, void *,
                                           size_t, size_t *, size_t *);

// Decodes one stream of a format with room for first bytes at the start, more (up to limit)
// when that is not enough. Done only when at most trailer bytes follow the stream.
DecodeEnd DecodeStream(DecompressFn decompress, const QByteArray &encoded, qint64 first,
                       qint64 limit, qsizetype trailer, QByteArray *out)
{
    libdeflate_decompressor *decompressor = ThreadDecompressor();
    qint64 room = std::clamp<qint64>(first, 0, limit);
    for (;;) {
        out->resize(qsizetype(room));
        size_t used = 0;
        size_t written = 0;
        const libdeflate_result result =
            decompress(decompressor, encoded.constData(), size_t(encoded.size()), out->data(),
                       size_t(room), &used, &written);
        if (result == LIBDEFLATE_SUCCESS) {
            if (encoded.size() - qsizetype(used) > trailer)
                break;
            out->resize(qsizetype(written));
            return DecodeEnd::Done;
        }
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE)
            break;
        if (room >= limit) {
            out->clear();
            return DecodeEnd::TooLarge;
        }
        room = std::min(limit, std::max<qint64>(room * 2, 64 * 1024));
    }
    out->clear();
    return DecodeEnd::Undecodable;
}

// The decoded size that a gzip member states in its last four bytes (modulo 2^32).
qint64 GzipStatedSize(const QByteArray &encoded)
{
    if (encoded.size() < 18)
        return 0;
    const auto *end = reinterpret_cast<const unsigned char *>(encoded.constData() + encoded.size());
    return qint64(end[-4]) | qint64(end[-3]) << 8 | qint64(end[-2]) << 16 | qint64(end[-1]) << 24;
}

} // namespace

ContentCoding ParseContentCoding(const QByteArray &headerValues)
{
    ContentCoding coding = ContentCoding::Identity;
    for (const QByteArray &item : headerValues.split(',')) {
        const QByteArray name = item.trimmed().toLower();
        if (name.isEmpty() || name == "identity" || name == "none")
            continue;
        // A second coding on top of the first is libcurl's to unwrap.
        if (coding != ContentCoding::Identity)
            return ContentCoding::Other;
        if (name == "gzip" || name == "x-gzip")
            coding = ContentCoding::Gzip;
        else if (name == "deflate")
            coding = ContentCoding::Deflate;
        else
            return ContentCoding::Other;
    }
    return coding;
}

qint64 EncodedByteLimit(ContentCoding coding, qint64 limit)
{
    if (coding == ContentCoding::Identity)
        return limit;
    // Stored deflate blocks add 5 bytes per 64 KiB, and a gzip header may carry a name.
    return limit + limit / 64 + 64 * 1024;
}

DecodeEnd DecodeBody(ContentCoding coding, const QByteArray &encoded, qint64 limit, QByteArray *out)
{
    // An empty body never reaches a decoder: there is nothing to decode.
    if (encoded.isEmpty() || coding == ContentCoding::Identity) {
        if (encoded.size() > limit) {
            out->clear();
            return DecodeEnd::TooLarge;
        }
        *out = encoded;
        return DecodeEnd::Done;
    }
    if (coding == ContentCoding::Gzip) {
        // The stated size is only a first guess: it may be wrong, and is modulo 2^32.
        return DecodeStream(&libdeflate_gzip_decompress_ex, encoded, GzipStatedSize(encoded), limit,
                            0, out);
    }
    if (coding == ContentCoding::Deflate) {
        // Some servers send bare deflate data under this name; libcurl then reads it as that
        // and lets up to four unknown bytes follow it.
        const qint64 guess = qint64(encoded.size()) * 4;
        const DecodeEnd wrapped =
            DecodeStream(&libdeflate_zlib_decompress_ex, encoded, guess, limit, 0, out);
        if (wrapped != DecodeEnd::Undecodable)
            return wrapped;
        return DecodeStream(&libdeflate_deflate_decompress_ex, encoded, guess, limit, 4, out);
    }
    out->clear();
    return DecodeEnd::Undecodable;
}

} // namespace pw::detail
