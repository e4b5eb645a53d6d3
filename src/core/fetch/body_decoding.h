#pragma once

#include <QByteArray>

// Decoding of gzip and deflate bodies received whole, as libcurl would decode them while they
// arrive, but in one pass: libcurl's streaming inflate was the largest single cost of a crawl.
namespace pw::detail
{

// The content coding of a response as far as the fetcher decodes it itself. Other stands for
// every coding (or stack of codings) left to libcurl.
enum class ContentCoding { Identity, Gzip, Deflate, Other };

// The coding named by the values of a response's Content-Encoding headers, joined by commas.
// Names are compared without case; "identity" and "none" change nothing.
ContentCoding ParseContentCoding(const QByteArray &headerValues);

// How many received bytes of that coding are worth keeping when the decoded body may have at
// most limit bytes: compressed data a little larger than the limit can still decode to it.
qint64 EncodedByteLimit(ContentCoding coding, qint64 limit);

enum class DecodeEnd {
    Done,       // *out holds the decoded body
    TooLarge,   // the body decodes to more than limit bytes
    Undecodable // not one well-formed stream of that coding: left to libcurl's own rules
};

// Decodes a whole body received with that coding (Identity, Gzip or Deflate) into *out.
DecodeEnd DecodeBody(ContentCoding coding, const QByteArray &encoded, qint64 limit,
                     QByteArray *out);

} // namespace pw::detail
