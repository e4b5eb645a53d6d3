// The page analyzer's core: the scans of a source, the word list, the count figures, the CSV
// files, and one analysis of a page on a local server.
#include "analyze/analyzer_exports.h"
#include "analyze/image_scan.h"
#include "analyze/meta_tag_scan.h"
#include "analyze/page_analysis.h"
#include "analyze/word_list.h"
#include "export/export_file.h"
#include "fetch_test_options.h"
#include "local_http_server.h"
#include "model/result_texts.h"
#include "qstring_printer.h"
#include "settings/settings.h"
#include "test_files.h"
#include "urls/form_url_encoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>

namespace pw
{
namespace
{

using test::LocalHttpServer;
using test::Respond;
using test::TestFetchOptions;

// Converts fixture bytes to std::string for use as a Respond body.
std::string ReadFixture(const char *name)
{
    return pw::test::FixtureBytes(name).toStdString();
}

// The first row's characters pass through unchanged, a space becomes '+', and every other byte
// becomes %XX in upper-case hex. Non-ASCII text is encoded as UTF-8 bytes, so é gives %C3%A9 and €
// gives %E2%82%AC, and '~' gives %7E.
TEST(FormUrlEncode, KeepsTheSafeSetAndEncodesEveryOtherByte)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"AZaz09!$'()*-.@_", "AZaz09!$'()*-.@_"},
        {"a b", "a+b"},
        {"http://x.com/p?q=1&r=~", "http%3A%2F%2Fx.com%2Fp%3Fq%3D1%26r%3D%7E"},
        {QStringLiteral("caf\u00e9 \u20ac"), "caf%C3%A9+%E2%82%AC"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormUrlEncode(c.in), c.out) << c.in.toStdString();
}

TEST(ConversionServiceUrl, PutsTheEncodedUrlUnderTheHostsPath)
{
    EXPECT_EQ(ConversionServiceUrl("https://www.w3.org/", "http://a.b/?x=1 2"),
              "https://www.w3.org/services/html2txt?url=http%3A%2F%2Fa.b%2F%3Fx%3D1+2");
    EXPECT_EQ(ConversionServiceUrl("text.example", "u"),
              "https://text.example/services/html2txt?url=u");
}

// name labels a failing case, and rows holds the expected src, alt and title values in document
// order.
struct ImageCase {
    const char *name;
    QString html;
    std::vector<ImageRow> rows;
};

// These cases fix the literal matching rules. An attribute is read only in the same quote style as
// src. A line break before the first attribute, or spaces around '=', drop the tag. Entities stay
// undecoded. A src in each quote style gives two rows. An unclosed quote or a missing '>' gives no
// row.
TEST(ResimleriListele, FindsImageTagsByTheLiteralRules)
{
    const ImageCase cases[] = {
        {"adjacent tags",
         R"(<img src="a.png" alt="A"><img src="b.png" title="B">)",
         {{"a.png", "A", ""}, {"b.png", "", "B"}}},
        {"alt in the other quote than src", R"(<img src="a.png" alt='A'>)", {{"a.png", "", ""}}},
        {"single quotes around both",
         R"(<img src='a.png' alt='A' title='T'>)",
         {{"a.png", "A", "T"}}},
        {"upper case", R"(<IMG SRC="A.PNG" ALT="Big">)", {{"A.PNG", "Big", ""}}},
        {"line break after img", "<img\nsrc=\"a.png\">", {}},
        {"line break before an attribute", "<img alt=\"A\"\nsrc=\"a.png\">", {}},
        {"line break before alt", "<img src=\"a.png\"\nalt=\"A\">", {{"a.png", "", ""}}},
        {"space around the equals sign", R"(<img src = "a.png">)", {}},
        {"values kept as written",
         R"(<img src="a.png?x=1&amp;y=2" alt="&quot;q&quot;">)",
         {{"a.png?x=1&amp;y=2", "&quot;q&quot;", ""}}},
        {"src in both quote styles",
         R"(<img src="a.png" data-x=1 src='b.png'>)",
         {{"a.png", "", ""}, {"b.png", "", ""}}},
        {"src without closing quote", R"(<img src="a.png>)", {}},
        {"no '>' after the tag", R"(<img src="a.png")", {}},
        {"other tags and text", R"(<p>img <imgx src="n.png"> <image src="m.png"></p>)", {}},
    };
    for (const ImageCase &c : cases) {
        const std::vector<ImageRow> rows = ResimleriListele(c.html);
        // ASSERT returns from the whole test on a size mismatch, so the loop below never indexes
        // past either vector.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].src, c.rows[i].src) << c.name;
            EXPECT_EQ(rows[i].alt, c.rows[i].alt) << c.name;
            EXPECT_EQ(rows[i].title, c.rows[i].title) << c.name;
        }
    }
}

// Checking the last row's values makes a truncated list fail, not just a wrong count.
TEST(ResimleriListele, TenThousandImagesAreAllListed)
{
    QString html;
    for (int i = 0; i < 10000; ++i)
        html += QStringLiteral("<img src=\"i%1.png\" alt=\"%1\">").arg(i);
    const std::vector<ImageRow> rows = ResimleriListele(html);
    ASSERT_EQ(rows.size(), 10000u);
    EXPECT_EQ(rows.back().src, "i9999.png");
    EXPECT_EQ(rows.back().alt, "9999");
}

struct MetaCase {
    const char *name;
    QString html;
    std::vector<MetaTagRow> rows;
};

TEST(DisplayMetaTagsWithProperties, ReadsKeysAndContents)
{
    // The key comes from name, property or http-equiv, and when a tag has more than one, the later
    // key wins. Unquoted content gives an empty value, a charset-only tag gives no row, and CR LF
    // inside content is kept.
    const MetaCase cases[] = {
        {"property", R"(<meta property="og:title" content="T">)", {{"og:title", "T"}}},
        {"charset only", R"(<meta charset="utf-8">)", {}},
        {"unquoted content", R"(<meta name="robots" content=noindex>)", {{"robots", ""}}},
        {"content first, single quotes", R"(<META CONTENT='x' NAME='Author'>)", {{"Author", "x"}}},
        {"later key wins", R"(<meta name="a" property="b" content="c">)", {{"b", "c"}}},
        {"http-equiv", R"(<meta http-equiv="refresh" content="30">)", {{"refresh", "30"}}},
        {"data-name is not name", R"(<meta data-name="x" content="y">)", {}},
        {"content over two lines",
         "<meta name=\"description\" content=\"one\r\ntwo\">",
         {{"description", "one\r\ntwo"}}},
        {"quote of the other kind inside", R"(<meta name="d" content="it's">)", {{"d", "it's"}}},
        {"not a meta tag", R"(<metadata name="x" content="y"><p name="z">)", {}},
        {"two tags",
         R"(<meta name="a" content="1"><meta name="b" content="2">)",
         {{"a", "1"}, {"b", "2"}}},
    };
    for (const MetaCase &c : cases) {
        const std::vector<MetaTagRow> rows =
            DisplayMetaTagsWithProperties(c.html, QLocale(QLocale::English));
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].attribute, c.rows[i].attribute) << c.name;
            EXPECT_EQ(rows[i].value, c.rows[i].value) << c.name;
        }
    }
}

// With the default characters, apostrophes stay inside words and other punctuation splits. é is
// not in the set, so "café" becomes "caf". Words are lower-cased and counted, so "Don't"/"don't"
// and "stop"/"STOP" each count 2, and the empty string adds nothing.
TEST(BuildWordList, DefaultCharactersSplitAndFoldWords)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const WordList list =
        BuildWordList({"Don't stop, don't!", QStringLiteral("caf\u00e9 STOP 42 4x4"), "", "Zeta"},
                      DefaultWordCharacters(), english);
    EXPECT_EQ(list.words, QStringList({"42", "4x4", "caf", "don't", "stop", "zeta"}));
    EXPECT_EQ(list.counts, std::vector<qint64>({1, 1, 1, 2, 2, 1}));
    EXPECT_TRUE(BuildWordList({}, DefaultWordCharacters(), english).words.isEmpty());
}

TEST(BuildWordList, SortsByTheLocaleWithoutRegardToCase)
{
    // Only A to Z are lower-cased, so upper-case umlauts stay; the sort still ignores case and
    // puts the umlauts beside their base letters, as a German reader expects.
    const QString allowed = DefaultWordCharacters() + QStringLiteral("\u00e4\u00c4\u00f6");
    const WordList list =
        BuildWordList({QStringLiteral("Zug \u00c4rger \u00e4pfel Apfel ol \u00f6l")}, allowed,
                      QLocale(QLocale::German, QLocale::Germany));
    // Ä was not lower-cased, so "Ärger" keeps its capital, yet it still sorts between "äpfel" and
    // "ol".
    EXPECT_EQ(list.words,
              QStringList({"apfel", QStringLiteral("\u00e4pfel"), QStringLiteral("\u00c4rger"),
                           "ol", QStringLiteral("\u00f6l"), "zug"}));
}

// The space is an allowed character, so "to be" stays one word. " be " is trimmed to "be", and "
// " trims to nothing and is dropped.
TEST(BuildWordList, AllowedBlanksAreTrimmedBeforeWordsAreCompared)
{
    const WordList list =
        BuildWordList({"to be", " be ", "  "}, QStringLiteral("abeot "), QLocale::c());
    EXPECT_EQ(list.words, QStringList({"be", "to be"}));
    EXPECT_EQ(list.counts, std::vector<qint64>({1, 1}));
}

// The result holds indices into the list, ordered by count from high to low, with ties kept in
// list order: b(3) gives 1, d(2) gives 3, and a(1) gives 0, which comes before c(1). A limit
// larger than the list returns all four.
TEST(MostFrequentWords, OrdersByCountThenByTheList)
{
    WordList list;
    list.words = {"a", "b", "c", "d"};
    list.counts = {1, 3, 1, 2};
    EXPECT_EQ(MostFrequentWords(list, 3), std::vector<qsizetype>({1, 3, 0}));
    EXPECT_EQ(MostFrequentWords(list, 10).size(), 4u);
}

// Each line counts its characters plus 2 for a CRLF: "0123456789" is 10+2=12. "ab\r\ncd\r\n" is
// 4+4=8, with no extra line after the final break. A lone LF also splits lines, so "ab\ncd" is 8
// too.
TEST(LinesTextLength, CountsCrLfAfterEveryLine)
{
    EXPECT_EQ(LinesTextLength(QStringView(u"0123456789")), 12);
    EXPECT_EQ(LinesTextLength(QStringView(u"")), 0);
    EXPECT_EQ(LinesTextLength(QStringView(u"ab\r\ncd\r\n")), 8);
    EXPECT_EQ(LinesTextLength(QStringView(u"ab\ncd")), 8);
    EXPECT_EQ(LinesTextLength(QStringList{"", "abc"}), 7); // an empty heading is a line too
}

// The thousands separator follows the locale, and zero is written with no separator.
TEST(FormatThousands, UsesTheLocalesSeparator)
{
    EXPECT_EQ(FormatThousands(1234567, QLocale(QLocale::English, QLocale::UnitedStates)),
              "1,234,567");
    EXPECT_EQ(FormatThousands(1234567, QLocale(QLocale::German, QLocale::Germany)), "1.234.567");
    EXPECT_EQ(FormatThousands(0, QLocale(QLocale::English)), "0");
}

// A field is quoted only when it contains the given separator, a double quote, LF or CR, and inner
// quotes are doubled. "a,b" with ';' as separator stays bare.
TEST(CsvQuoteField, QuotesSeparatorsQuotesAndLineBreaks)
{
    const struct {
        QString in;
        QChar separator;
        QString out;
    } cases[] = {
        {"plain", u',', "plain"},
        {"a,b", u',', "\"a,b\""},
        {"a,b", u';', "a,b"},
        {"a;b", u';', "\"a;b\""},
        {"say \"hi\"", u',', "\"say \"\"hi\"\"\""},
        {"one\ntwo", u',', "\"one\ntwo\""},
        {"one\rtwo", u';', "\"one\rtwo\""},
        {"", u',', ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CsvQuoteField(c.in, c.separator), c.out) << c.in.toStdString();
}

// Fields are joined by the separator, and every row ends in CRLF. é is written as the bytes C3 A9
// with no BOM, an empty title leaves a trailing separator, and an empty list gives no bytes.
TEST(AnalyzerExports, WriteUtf8WithoutBomAndCrLfLines)
{
    const std::vector<ImageRow> images = {{"a.png", "Caf\u00e9, bar", ""},
                                          {"b.png", "two\nlines", "t"}};
    EXPECT_EQ(ImagesCsv(images, u','),
              QByteArray("a.png,\"Caf\xC3\xA9, bar\",\r\nb.png,\"two\nlines\",t\r\n"));
    EXPECT_EQ(MetaTagsCsv({{"og:title", "x;y"}, {"robots", ""}}, u';'),
              QByteArray("og:title;\"x;y\"\r\nrobots;\r\n"));
    EXPECT_EQ(WordListFile({"a", "b"}), QByteArray("a\r\nb\r\n"));
    EXPECT_TRUE(ImagesCsv({}, u',').isEmpty());
}

// An override replaces the default host, and the value "off" makes conversionHost empty; the test
// at 507 shows an empty host means the service is not asked.
TEST(SettingsConversionHost, DefaultsToThePublicServiceAndCanBeTurnedOff)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("settings.ini"), true);
    EXPECT_EQ(settings.conversionHost(), DefaultConversionHost());
    settings.setOverride("TextConversionHost", "http://127.0.0.1:8080");
    EXPECT_EQ(settings.conversionHost(), "http://127.0.0.1:8080");
    settings.setOverride("TextConversionHost", "off");
    EXPECT_TRUE(settings.conversionHost().isEmpty());
}

// A page and a stand-in for the conversion service on one local server.
class AnalyzeUrlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // /page serves the fixture. /services/html2txt records its url parameter under the mutex
        // and returns fixed text. /empty-service/services/html2txt answers with an empty body.
        site.get("/page", Respond(200, ReadFixture("analyzer_page.html")))
            .get("/services/html2txt",
                 [this](const httplib::Request &req, httplib::Response &res) {
                     std::lock_guard lock(mutex);
                     askedFor.push_back(QString::fromStdString(req.get_param_value("url")));
                     res.set_content("Converted text\n", "text/plain");
                 })
            .get("/empty-service/services/html2txt", Respond(200, ""));
        site.start();
        options.fetch = TestFetchOptions(HttpStack::V3);
        // The host is the server root, so ConversionServiceUrl appends /services/html2txt and
        // reaches the recording handler.
        options.conversionHost = site.url(QString());
    }

    LocalHttpServer site;
    AnalyzeOptions options;
    std::mutex mutex;
    // Guarded by the mutex because the handler appends from server threads.
    std::vector<QString> askedFor;
};

TEST_F(AnalyzeUrlTest, FillsTheAnalyzeTabFromThePageAndTheService)
{
    // The query holds '&' and a space, so the service only gets the whole URL back if it was
    // form-encoded into a single value.
    const QString url = site.url("/page") + "?a=1&b=two words";
    const PageAnalysis analysis = AnalyzeUrl(url, options);
    EXPECT_EQ(analysis.statusCode, 200);
    EXPECT_TRUE(analysis.source.contains("<h1>Welcome</h1>"));
    EXPECT_EQ(analysis.title, QStringLiteral("Caf\u00e9 & Bar"));
    // The description as the engine reads it: no further decoding, not joined into one line.
    EXPECT_TRUE(analysis.description.startsWith("Fresh coffee"))
        << analysis.description.toStdString();
    EXPECT_TRUE(analysis.description.endsWith("and cake"));
    // headings holds one list per level, starting with h1. The h2 list keeps an empty heading as
    // an entry of its own.
    EXPECT_EQ(analysis.headings[0], QStringList({"Welcome"}));
    EXPECT_EQ(analysis.headings[1], QStringList({"Menu", ""}));
    EXPECT_EQ(analysis.headings[2], QStringList({"Hours"}));
    // The service's LF line end comes back as CRLF.
    EXPECT_EQ(analysis.contents, "Converted text\r\n");
    std::lock_guard lock(mutex);
    ASSERT_EQ(askedFor.size(), 1u);
    EXPECT_EQ(askedFor[0], url); // the whole URL arrives as one query value
}

TEST_F(AnalyzeUrlTest, ContentsShowTheServiceErrorWhenItBringsNoBody)
{
    // An unused port makes the service unreachable. The page is still analyzed, and contents holds
    // an error text instead of converted text.
    options.conversionHost = QStringLiteral("http://127.0.0.1:%1").arg(test::UnusedLocalPort());
    const PageAnalysis unreachable = AnalyzeUrl(site.url("/page"), options);
    EXPECT_EQ(unreachable.title, QStringLiteral("Caf\u00e9 & Bar"));
    EXPECT_FALSE(unreachable.contents.isEmpty());
    EXPECT_FALSE(unreachable.contents.contains("Converted"));

    // A service that answers 200 with an empty body leaves contents empty, with no error text.
    options.conversionHost = site.url("/empty-service");
    EXPECT_TRUE(AnalyzeUrl(site.url("/page"), options).contents.isEmpty());
}

TEST_F(AnalyzeUrlTest, APageThatCannotBeFetchedLeavesEverythingEmpty)
{
    options.conversionHost.clear();
    // The page fetch itself fails here, so only fetchError is filled, and the scans run on the
    // empty source find nothing.
    const PageAnalysis analysis =
        AnalyzeUrl(QStringLiteral("http://127.0.0.1:%1/").arg(test::UnusedLocalPort()), options);
    EXPECT_TRUE(analysis.source.isEmpty());
    EXPECT_FALSE(analysis.fetchError.isEmpty());
    EXPECT_TRUE(analysis.title.isEmpty());
    EXPECT_TRUE(analysis.headings[0].isEmpty());
    EXPECT_TRUE(analysis.contents.isEmpty()); // no host: no service asked
    EXPECT_TRUE(ResimleriListele(analysis.source).empty());
    EXPECT_TRUE(AnalyzerReadableText(analysis.source).isEmpty());
    std::lock_guard lock(mutex);
    EXPECT_TRUE(askedFor.empty());
}

TEST_F(AnalyzeUrlTest, TheFixturesScansAndWords)
{
    const PageAnalysis analysis = AnalyzeUrl(site.url("/page"), options);
    const std::vector<ImageRow> images = ResimleriListele(analysis.source);
    // The image title keeps its &quot; entities, and the third image has no alt, which gives an
    // empty value.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].title, "Our &quot;logo&quot;");
    EXPECT_EQ(images[1].alt, "Cake");
    EXPECT_EQ(images[2].src, "cup.png");
    EXPECT_EQ(images[2].alt, "");

    const std::vector<MetaTagRow> meta =
        DisplayMetaTagsWithProperties(analysis.source, QLocale::c());
    // The meta rows come in document order, and the description keeps the fixture's CRLF.
    ASSERT_EQ(meta.size(), 3u);
    EXPECT_EQ(meta[0].attribute, "description");
    EXPECT_EQ(meta[0].value, "Fresh coffee\r\nand cake");
    EXPECT_EQ(meta[1].attribute, "og:title");
    EXPECT_EQ(meta[2].attribute, "robots");

    const QString readable = AnalyzerReadableText(analysis.source);
    EXPECT_TRUE(readable.contains("Don't stop, don't!")) << readable.toStdString();
    // The readable text is split at CRLF into lines before words are built. The lower-cased
    // "welcome" is present, not "Welcome", and the digit word "3" is kept.
    const WordList words = BuildWordList(readable.split(QStringLiteral("\r\n")),
                                         DefaultWordCharacters(), QLocale::c());
    EXPECT_TRUE(words.words.contains("don't"));
    EXPECT_TRUE(words.words.contains("3"));
    EXPECT_FALSE(words.words.contains("Welcome"));
    EXPECT_TRUE(words.words.contains("welcome"));
}

} // namespace
} // namespace pw
