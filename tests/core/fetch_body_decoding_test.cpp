// Whole-body decoding: which codings are decoded here, the decoded-size limit, and what is left
// to libcurl.
#include "fetch/body_decoding.h"
#include "local_http_server.h"

#include <gtest/gtest.h>

namespace pw::detail
{
namespace
{

// Builds the array from the explicit size, so any zero bytes are kept.
QByteArray Bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The gzip member with its stated size (last four bytes) replaced.
QByteArray WithStatedSize(QByteArray gzip, quint32 size)
{
    // The gzip trailer ends with the decoded size as four little-endian bytes; for example, a size
    // of 10 gives 0A 00 00 00.
    for (int i = 0; i < 4; ++i)
        gzip[gzip.size() - 4 + i] = char((size >> (8 * i)) & 0xFF);
    return gzip;
}

// Values form a comma list. Entries are trimmed and matched without case, "x-gzip" counts as gzip,
// and "identity", "none" and empty entries are ignored. One remaining known coding is chosen; two
// codings, or an unknown one, give Other.
TEST(ContentCodings, HeaderValuesNameOneCodingOrAreLeftToLibcurl)
{
    const struct {
        const char *values;
        ContentCoding coding;
    } rows[] = {
        {"", ContentCoding::Identity},
        {"identity", ContentCoding::Identity},
        {" None ,identity", ContentCoding::Identity},
        {"gzip", ContentCoding::Gzip},
        {" X-GZIP ", ContentCoding::Gzip},
        {"identity, gzip", ContentCoding::Gzip},
        {"Deflate", ContentCoding::Deflate},
        {"gzip,", ContentCoding::Gzip},
        {"gzip, gzip", ContentCoding::Other},
        {"deflate,gzip", ContentCoding::Other},
        {"br", ContentCoding::Other},
        {"zstd", ContentCoding::Other},
        {"compress", ContentCoding::Other},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ParseContentCoding(row.values), row.coding) << row.values;
}

TEST(BodyDecoding, EachFormatDecodesUpToTheLimitAndNotPast)
{
    // The limit is inclusive: exactly 5000 decoded bytes is Done, and 5001 is TooLarge.
    const qint64 limit = 5000;
    const std::string exact(size_t(limit), 'x');
    const std::string over(size_t(limit) + 1, 'x');
    const struct {
        const char *name;
        ContentCoding coding;
        QByteArray exact, over;
    } rows[] = {
        {"gzip", ContentCoding::Gzip, Bytes(test::GzipCompress(exact)),
         Bytes(test::GzipCompress(over))},
        {"zlib", ContentCoding::Deflate, Bytes(test::DeflateCompress(exact, true)),
         Bytes(test::DeflateCompress(over, true))},
        {"raw deflate", ContentCoding::Deflate, Bytes(test::DeflateCompress(exact, false)),
         Bytes(test::DeflateCompress(over, false))},
        {"identity", ContentCoding::Identity, Bytes(exact), Bytes(over)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray out;
        EXPECT_EQ(DecodeBody(row.coding, row.exact, limit, &out), DecodeEnd::Done);
        EXPECT_EQ(out, Bytes(exact));
        EXPECT_EQ(DecodeBody(row.coding, row.over, limit, &out), DecodeEnd::TooLarge);
        // On TooLarge the output is left empty, even though the same buffer held 5000 bytes from
        // the row's first call.
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(BodyDecoding, TheStatedGzipSizeIsCheckedNotTrusted)
{
    const std::string text(200000, 'y');
    const QByteArray gzip = Bytes(test::GzipCompress(text));
    QByteArray out;
    // A stated size that does not match the data fails the gzip check: whatever it says, it
    // neither decodes nor counts as too large on its own.
    for (quint32 stated : {0u, 10u, 4000000000u}) {
        SCOPED_TRACE(stated);
        EXPECT_EQ(DecodeBody(ContentCoding::Gzip, WithStatedSize(gzip, stated), 1 << 20, &out),
                  DecodeEnd::Undecodable);
    }
    EXPECT_EQ(DecodeBody(ContentCoding::Gzip, gzip, 1 << 20, &out), DecodeEnd::Done);
    EXPECT_EQ(out.size(), qsizetype(text.size()));
    // Room is made from the stated size; past the limit there is none.
    EXPECT_EQ(DecodeBody(ContentCoding::Gzip, gzip, 100000, &out), DecodeEnd::TooLarge);
}

TEST(BodyDecoding, ClutteredOrBrokenStreamsAreLeftToLibcurl)
{
    const std::string text = "<p>some page text</p>";
    const QByteArray gzip = Bytes(test::GzipCompress(text));
    const QByteArray raw = Bytes(test::DeflateCompress(text, false));
    const QByteArray wrapped = Bytes(test::DeflateCompress(text, true));
    const struct {
        const char *name;
        ContentCoding coding;
        QByteArray bytes;
        DecodeEnd end;
    } rows[] = {
        {"gzip cut short", ContentCoding::Gzip, gzip.left(gzip.size() - 3), DecodeEnd::Undecodable},
        {"gzip, one byte after", ContentCoding::Gzip, gzip + "x", DecodeEnd::Undecodable},
        {"plain text as gzip", ContentCoding::Gzip, QByteArray("<p>plain</p>"),
         DecodeEnd::Undecodable},
        {"zlib, one byte after", ContentCoding::Deflate, wrapped + "x", DecodeEnd::Undecodable},
        // libcurl lets four unknown bytes follow bare deflate data, not five.
        {"raw deflate, four bytes after", ContentCoding::Deflate, raw + "abcd", DecodeEnd::Done},
        {"raw deflate, five bytes after", ContentCoding::Deflate, raw + "abcde",
         DecodeEnd::Undecodable},
        {"empty body of any coding", ContentCoding::Gzip, QByteArray(), DecodeEnd::Done},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray out;
        EXPECT_EQ(DecodeBody(row.coding, row.bytes, 1 << 20, &out), row.end);
        // Output is compared only for Done rows; an empty input must give an empty output.
        if (row.end == DecodeEnd::Done) {
            EXPECT_EQ(out, row.bytes.isEmpty() ? QByteArray() : QByteArray::fromStdString(text));
        }
    }
}

} // namespace
} // namespace pw::detail
