/*
 * Checks the text helpers. Every CR, LF or CR LF becomes one CR LF, and non-empty text gains a
 * final CR LF. Undeclared bytes are decoded by their byte order mark, otherwise as UTF-8 when
 * fully valid, otherwise as Windows-1252. A charset is read from a Content-Type parameter or from
 * a meta element inside the head. Decoding uses a named charset. ReadTextFile applies the
 * undeclared decoding and then the line-break rule to a file's bytes.
 */
#include "fetch/body_text.h"
#include "fetch/text_file.h"
#include "qstring_printer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pw
{
namespace
{

TEST(LineBreaks, EveryLineEndsWithCrLf)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"", ""},
        {"one", "one\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\n\r\nb", "a\r\n\r\nb\r\n"}, // LF then CR LF: an empty line between
        {"a\r\rb", "a\r\n\r\nb\r\n"},
        {"\n", "\r\n"},
        {"a\n\n", "a\r\n\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(NormaliseLineBreaks(c.in), c.out);
    }
}

TEST(UndeclaredBytes, Utf8FirstThenByteOrderMarkThenWindows1252)
{
    const struct {
        QByteArray in;
        QString out;
    } cases[] = {
        {"plain ascii", "plain ascii"},
        {"caf\xC3\xA9", u"caf\u00E9"_qs},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         u"caf\u00E9"_qs}, // UTF-8 mark skipped
        {"caf\xE9 \x80 \x93quoted\x94", u"caf\u00E9 \u20AC \u201Cquoted\u201D"_qs},
        {"ok \xC3\x28 end", u"ok \u00C3( end"_qs},          // broken sequence
        {"overlong \xC0\xAF", u"overlong \u00C0\u00AF"_qs}, // not valid UTF-8 either
        {"cut \xE2\x82", u"cut \u00E2\u201A"_qs},           // sequence cut at the end
        {QByteArray("\xFF\xFEh\0i\0", 6), "hi"},
        {QByteArray("\xFE\xFF\0h\0i", 6), "hi"},
        {"\xEF\xBB\xBF"
         "bad \xFF",
         u"bad \uFFFD"_qs}, // marked UTF-8 stays UTF-8
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toHex().toStdString());
        EXPECT_EQ(DecodeUndeclared(c.in), c.out);
    }
}

TEST(DeclaredCharsets, ContentTypeParameter)
{
    // The name is lower-cased. Single or double quotes and spaces around '=' are stripped, and the
    // parameter name matches without case.
    EXPECT_EQ(CharsetFromContentType("text/html; charset=ISO-8859-2"), "iso-8859-2");
    EXPECT_EQ(CharsetFromContentType("text/html;charset=\"windows-1251\""), "windows-1251");
    EXPECT_EQ(CharsetFromContentType("text/html; Charset = 'utf-8'"), "utf-8");
    EXPECT_EQ(CharsetFromContentType("text/html"), "");
    EXPECT_EQ(CharsetFromContentType(""), "");
}

TEST(DeclaredCharsets, MetaElementInTheHead)
{
    EXPECT_EQ(MetaCharset("<html><head><META CharSet=\"Windows-1251\"></head>"), "windows-1251");
    EXPECT_EQ(MetaCharset("<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=iso-8859-7\"><title>x</title>"),
              "iso-8859-7");
    EXPECT_EQ(MetaCharset("<head><meta name=description content=x><meta charset=koi8-r>"),
              "koi8-r");
    // Bytes that came over the wire with a meta element cannot be UTF-16.
    EXPECT_EQ(MetaCharset("<meta charset=\"utf-16le\">"), "utf-8");
    EXPECT_EQ(MetaCharset("<head><title>charset=x</title></head>"), "");
    EXPECT_EQ(MetaCharset("<head></head><body><meta charset=koi8-r>"), "");
    // "</HEAD >" with a space still ends the head, so a meta element after it is ignored.
    EXPECT_EQ(MetaCharset("<HEAD></HEAD ><META CHARSET=koi8-r>"), "");
    // An incomplete "</he" does not end the head, so the meta element before it still counts.
    EXPECT_EQ(MetaCharset("<meta charset=koi8-r></he"), "koi8-r") << "a cut-off closing tag";
}

TEST(DeclaredCharsets, UnknownNamesAreNotUsed)
{
    QString text = "untouched";
    // An unknown or empty name returns false and leaves the output untouched.
    EXPECT_FALSE(DecodeWithCharset("abc", "no-such-charset", &text));
    EXPECT_FALSE(DecodeWithCharset("abc", "", &text));
    EXPECT_EQ(text, "untouched");
    // A known name decodes the bytes and overwrites the output.
    ASSERT_TRUE(DecodeWithCharset("\xCF\xF0\xE8", "windows-1251", &text));
    EXPECT_EQ(text, u"\u041F\u0440\u0438"_qs);
}

class TextFiles : public ::testing::Test
{
  protected:
    QString write(const QByteArray &bytes)
    {
        // The pre-increment gives each written file a fresh numeric name within one test.
        const QString path = dir.filePath(QString::number(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(TextFiles, DecodedLikeUndeclaredBytesWithCrLfLines)
{
    EXPECT_EQ(ReadTextFile(write("\xEF\xBB\xBF<p>caf\xC3\xA9</p>\n<p>x</p>")),
              u"<p>caf\u00E9</p>\r\n<p>x</p>\r\n"_qs);
    EXPECT_EQ(ReadTextFile(write("caf\xE9\rna\xEFve")), u"caf\u00E9\r\nna\u00EFve\r\n"_qs);
    // A UTF-16LE byte order mark is honoured, and the decoded LF then becomes CR LF.
    EXPECT_EQ(ReadTextFile(write(QByteArray("\xFF\xFEo\0k\0\n\0", 8))), "ok\r\n");
    EXPECT_EQ(ReadTextFile(write("")), "");
}

TEST_F(TextFiles, UnreadablePathGivesEmptyText)
{
    // Unreadable paths, whether a missing file or a folder, both give empty text with no other
    // signal.
    EXPECT_EQ(ReadTextFile(dir.filePath("missing.html")), "");
    EXPECT_EQ(ReadTextFile(dir.path()), ""); // a folder
}

} // namespace
} // namespace pw
