/*
 * Tests of the URL history file and the text helpers used with it. HistoryEkle puts a URL at the
 * front of the history kept in a folder, removes the other lines equal to it, writes the file back
 * as UTF-8 with a byte order mark and a CRLF after each line, and returns the list; an empty URL
 * only reads the list. The HistoryTest fixture gives each test a fresh temporary folder and raw
 * byte access to the history file inside it. Line splitting and the UTF-8-then-ANSI decoding are
 * checked on their own, and a threaded test checks that adds running at the same time lose no URL
 * and never leave a partial file visible.
 */
#include "history/url_history.h"
#include "text/lines.h"
#include "text/text_file.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace pw;

namespace
{

class HistoryTest : public ::testing::Test
{
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a folder that
    // was not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The location comes from historyFilePath, so the fixture reads and writes exactly the file
    // that HistoryEkle uses.
    QString path() const { return historyFilePath(dir.path()); }

    QByteArray fileBytes() const
    {
        QFile file(path());
        // An absent or unopenable file reads as empty bytes, which the tests cannot tell apart
        // from an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeBytes(const QByteArray &bytes) const
    {
        QFile file(path());
        // WriteOnly truncates an existing file, so the given bytes become the whole file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

} // namespace

TEST(TextLines, SplitsLikeALineReader)
{
    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb\r\n\r\n", {"a", "", "b", ""}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(TextLines, Decoding)
{
    const QString cafe = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(decodeTextFile("caf\xC3\xA9 \xE2\x82\xAC", TextFallback::Utf8ThenAnsi), cafe);
    EXPECT_EQ(decodeTextFile("caf\xE9 \x80", TextFallback::Utf8ThenAnsi), cafe); // Windows-1252
    // With the Ansi fallback and no byte order mark, even valid UTF-8 is read one byte per
    // character, so the two-byte sequence becomes two characters.
    EXPECT_EQ(decodeTextFile("caf\xC3\xA9", TextFallback::Ansi),
              QString::fromUtf8("caf\xC3\x83\xC2\xA9"));
    // A UTF-8 byte order mark wins over the Ansi fallback and is not kept in the text.
    EXPECT_EQ(decodeTextFile("\xEF\xBB\xBF"
                             "caf\xC3\xA9 \xE2\x82\xAC",
                             TextFallback::Ansi),
              cafe);
    // The length 6 is passed because the bytes hold NULs that would end a C string. The leading FF
    // FE marks UTF-16 little-endian, which is read whatever the fallback.
    EXPECT_EQ(decodeTextFile(QByteArray("\xFF\xFE"
                                        "a\0\xE9\0",
                                        6),
                             TextFallback::Ansi),
              QString::fromUtf8("a\xC3\xA9"));
}

TEST_F(HistoryTest, AbsentFileGivesNothingUntilTheFirstStart)
{
    // With an empty URL the call only reads: an empty list comes back and no file is created.
    EXPECT_TRUE(HistoryEkle(dir.path(), QString()).isEmpty());
    EXPECT_FALSE(QFile::exists(path()));

    EXPECT_EQ(HistoryEkle(dir.path(), QStringLiteral("https://example.com/")),
              QStringList({"https://example.com/"}));
    // The first add creates the file with a UTF-8 byte order mark and a CRLF after the line.
    EXPECT_EQ(fileBytes(), QByteArray("\xEF\xBB\xBF"
                                      "https://example.com/\r\n"));
    EXPECT_EQ(HistoryEkle(dir.path(), QString()), QStringList({"https://example.com/"}));
}

TEST_F(HistoryTest, NewestFirstEachUrlOnce)
{
    writeBytes("\xEF\xBB\xBF"
               "http://b.example/\r\n"
               "http://a.example/\r\n"
               "\r\n"
               "http://old.example/\r\n"
               "http://old.example/\r\n"
               "http://a.example/\r\n");

    const QStringList lines = HistoryEkle(dir.path(), QStringLiteral("http://a.example/"));
    // Every line equal to the URL goes; lines never added again keep their duplicates.
    const QStringList expected = {"http://a.example/", "http://b.example/", "",
                                  "http://old.example/", "http://old.example/"};
    EXPECT_EQ(lines, expected);
    // The file holds exactly the returned list, the empty line included.
    EXPECT_EQ(readHistoryFile(path()), expected);

    // A URL that differs in letter case only is another URL.
    EXPECT_EQ(HistoryEkle(dir.path(), QStringLiteral("http://A.example/")).mid(0, 2),
              QStringList({"http://A.example/", "http://a.example/"}));
}

TEST_F(HistoryTest, AnsiFileIsReadAndRewrittenAsUtf8)
{
    writeBytes("http://caf\xE9.example/\r\nhttp://x.example/\xA7\r\n"); // not valid UTF-8
    // Bytes that are not valid UTF-8 are read with the single-byte fallback, and the list holds
    // the characters that fallback gives.
    EXPECT_EQ(HistoryEkle(dir.path(), QString()),
              QStringList({QString::fromUtf8("http://caf\xC3\xA9.example/"),
                           QString::fromUtf8("http://x.example/\xC2\xA7")}));

    // An add rewrites the whole file, so the old lines read with the fallback are saved again as
    // UTF-8 with the byte order mark.
    HistoryEkle(dir.path(), QStringLiteral("http://new.example/"));
    EXPECT_EQ(fileBytes(), QByteArray("\xEF\xBB\xBF"
                                      "http://new.example/\r\n"
                                      "http://caf\xC3\xA9.example/\r\n"
                                      "http://x.example/\xC2\xA7\r\n"));
}

TEST_F(HistoryTest, UnwritableFolderStillListsTheUrl)
{
    const QString missing = dir.filePath(QStringLiteral("no/such/folder"));
    // When the folder is missing the save fails without an error: the URL is still returned, and
    // no history file appears there.
    EXPECT_EQ(HistoryEkle(missing, QStringLiteral("http://a.example/")),
              QStringList({"http://a.example/"}));
    EXPECT_FALSE(QFile::exists(historyFilePath(missing)));
}

// Two instances starting crawls at the same moment: each adds its URLs while a third reads
// the file. No URL may be lost and no reader may ever see a half-written file.
TEST_F(HistoryTest, ConcurrentAddsLoseNothing)
{
    // 40 distinct URLs per writer and two writers give 80 expected lines.
    constexpr int kPerWriter = 40;
    QSet<QString> expected;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kPerWriter; ++i)
            expected.insert(QStringLiteral("https://site%1.example/page%2").arg(w).arg(i));

    std::atomic<bool> writing{true};
    std::atomic<int> tornReads{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (writing) {
            QFile file(path());
            // Before the first add there may be no file yet, so the reader just tries again.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            ++reads;
            // A whole file starts with the byte order mark and ends with CRLF; any other shape
            // counts as a torn read.
            if (!bytes.startsWith("\xEF\xBB\xBF") || !bytes.endsWith("\r\n")) {
                ++tornReads;
                continue;
            }
            // The first 3 bytes, the byte order mark, are skipped. Every remaining line must be
            // one of the expected URLs, so a line cut short also counts as torn.
            for (const QString &line : SplitLines(QString::fromUtf8(bytes.mid(3))))
                if (!expected.contains(line))
                    ++tornReads;
        }
    });
    auto writer = [&](int w) {
        for (int i = 0; i < kPerWriter; ++i)
            HistoryEkle(dir.path(), QStringLiteral("https://site%1.example/page%2").arg(w).arg(i));
    };
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    first.join();
    second.join();
    // Cleared only after both writers have joined, so the reader samples the file for the whole
    // time the writes run.
    writing = false;
    reader.join();

    const QStringList lines = readHistoryFile(path());
    // 80 lines whose set equals the expected set means no URL was lost and none was written twice.
    EXPECT_EQ(lines.size(), 2 * kPerWriter);
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()), expected);
    EXPECT_EQ(tornReads, 0) << "of " << reads << " reads";
    // Once the writers are done, no file named as the history path plus ".lock" may remain.
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
}
