#pragma once

#include "model/records.h"
#include "settings/ini_file.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

namespace pw
{

// Built-in values of the options, what an empty settings file yields.
QString DefaultStartUrl();
QString DefaultIgnoreUrls();
QString DefaultIgnoreExtensions();
// The seven entries of the user-agent list (those of the fetcher); the second is the default.
const QStringList &BuiltInAgents();
// The page analyzer's HTML-to-text conversion service (scheme and host).
QString DefaultConversionHost();
// Where "Send Feedback..." addresses its mail.
QString DefaultFeedbackAddress();
constexpr int kDefaultPageLimit = 100;
constexpr int kMinPageLimit = 1;
constexpr int kMaxPageLimit = 999999999;
constexpr int kDefaultThreads = 4;
constexpr int kMinThreads = 1;
constexpr int kMaxThreads = 32;
constexpr int kMaxUrlsPerSecondLimit = 1000;
// A timeout text that is not a whole number is used as this many milliseconds.
constexpr int kInvalidTimeoutMs = 666;

// settings.ini, section "Settings": every option of the window. Each getter applies the key's
// read rule (so an odd value reads as the documented default) and each setter writes the
// key's value form and saves the whole file at once, atomically.
//
// A read-only instance (the command line) never writes or deletes the file; overrides replace
// keys for one run and are never saved.
class Settings
{
  public:
    static QString fileName() { return QStringLiteral("settings.ini"); }
    static QString section() { return QStringLiteral("Settings"); }

    // Reads the file now. A missing file means every default; a file that cannot be read is
    // deleted (unless read-only) and an empty one is used.
    explicit Settings(const QString &filePath, bool readOnly = false);

    QString filePath() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }

    // Raw access to section "Settings", for keys that other parts own (report settings).
    bool contains(const QString &key) const;
    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &value);

    // The keys of section "Settings" that one run may override (--set), as the file spells them.
    static const QStringList &overridableKeys();
    // A value for one run (--set), read in place of the file's; never saved.
    void setOverride(const QString &key, const QString &value);

    // Writes the whole file; false when that failed (which the window does not report).
    bool save() const;

    QString startUrl() const;
    bool showOptions() const;
    bool removeAnchors() const;
    bool removeQueryString() const;
    QString connectionTimeout() const; // the text as stored; see FillCrawlOptions for its use
    QString responseTimeout() const;
    QString agent() const;
    QString ignoreExtensions() const;
    QString ignoreUrls() const; // lines separated by CR LF
    int pageLimit() const;
    // Pages fetched at once (1 to 32, default 4) and requests per second at most (0: no limit).
    int threads() const;
    int maxUrlsPerSecond() const;
    DatabaseLocation databaseLocation() const;
    // RobotsTxt: Respect, Report (the default) or Ignore.
    RobotsMode robotsTxt() const;
    // SlowResponseMs: the audit's limit for a page's response time (default 1000).
    int slowResponseMs() const;
    HttpStack httpStack() const;
    bool displayUnfinishedResults() const;
    bool displayWordCount() const;
    bool stripHtmlMarkup() const;
    bool followRedirects() const;
    CrawlScope scope() const;
    bool verifyCertificates() const;
    // TextConversionHost: the conversion service's scheme and host; the default when absent or
    // empty, and empty (no service asked) for "OFF".
    QString conversionHost() const;
    QString languageFile() const;
    // FeedbackAddress: the mail address of "Send Feedback..."; the default when absent or blank.
    QString feedbackAddress() const;
    // Left and Top, when both keys exist (a value that is no integer reads as 0).
    std::optional<QPoint> windowPosition() const;
    int storedWidth() const;  // 0 when absent or no integer
    int storedHeight() const; // 0 when absent or no integer
    bool windowMaximized() const;

    void setStartUrl(const QString &url);
    void setShowOptions(bool on);
    void setRemoveAnchors(bool on);
    void setRemoveQueryString(bool on);
    void setConnectionTimeout(const QString &text);
    void setResponseTimeout(const QString &text);
    void setAgent(const QString &agent);
    void setIgnoreExtensions(const QString &text);
    void setIgnoreUrls(const QString &lines); // any line breaks; stored joined by "#13#10"
    void setPageLimit(int limit);
    void setThreads(int threads);
    void setMaxUrlsPerSecond(int rate);
    void setDatabaseLocation(DatabaseLocation location);
    void setRobotsTxt(RobotsMode mode);
    void setHttpStack(HttpStack stack);
    void setDisplayUnfinishedResults(bool on);
    void setDisplayWordCount(bool on);
    void setStripHtmlMarkup(bool on);
    void setFollowRedirects(bool on);
    void setScope(CrawlScope scope);
    void setVerifyCertificates(bool on);
    void setLanguageFile(const QString &fileName);
    void setWindowPosition(int left, int top);
    // A resize in normal state: Left, Top, Height, Width and WindowState "Normal", one save.
    void setWindowNormal(int left, int top, int width, int height);
    void setWindowMaximized();

  private:
    void write(const QString &key, const QString &value);

    QString m_path;
    bool m_readOnly;
    IniFile m_ini;
    QHash<QString, QString> m_overrides; // keyed by lower-cased name
};

// The window size from the stored Width and Height: a stored value of 0, or one larger than
// the screen, gives the fallback (as wide as the screen is high; as high as its width / 2.3).
int WindowWidthFromSetting(int storedWidth, int screenWidth, int screenHeight);
int WindowHeightFromSetting(int storedHeight, int screenWidth, int screenHeight);

// Fills what the crawl reads from the settings: scope, page limit, ignore extensions (trimmed)
// and masks, timeouts (666 ms for a text that is no whole number), user agent, HTTP stack,
// certificate checks and the live flags. The start URL and the link type words are the
// caller's.
void FillCrawlOptions(const Settings &settings, CrawlOptions *options);

} // namespace pw
