/*
 * Implements the Settings store over one in-memory IniFile, section "Settings". The constructor
 * loads the file once. Every getter reads through value(), which prefers a one-run override, and
 * turns the text into a typed value with a fallback. Every setter goes through write(), which
 * updates the IniFile, drops that key's override and rewrites the whole file. Setters that change
 * several keys put all but the last straight into the IniFile, so the final write() saves them
 * together; FillCrawlOptions then copies the typed getters into a CrawlOptions.
 */
#include "settings/settings.h"

#include "fetch/user_agents.h"
#include "robots/robots_gate.h"
#include "text/text_file.h"
#include "text/text_search.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace pw
{

namespace
{

// Stored form of a line break in IgnoreURLs, so that a multi-line list stays on one INI line;
// setIgnoreUrls writes it and ignoreUrls turns it back into CR LF.
const QString kLineBreakToken = QStringLiteral("#13#10");

// Value form of the keys that are read by comparing with "OFF"; oneZero below is the form of the
// keys compared with "0" or "1".
QString onOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}
QString oneZero(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Parses in base 10. Empty, non-numeric or out-of-int-range text gives nullopt, and each caller
// turns that into its own default.
std::optional<int> asInteger(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

QString DefaultStartUrl()
{
    return QStringLiteral("http://www.brenlow.com/");
}

QString DefaultIgnoreUrls()
{
    return QStringLiteral("http://www.brenlow.com/unwanted/*");
}

QString DefaultIgnoreExtensions()
{
    return QStringLiteral("ico jpg jpeg png gif bmp svg webp css js exe zip rar 7z apk dmg pdf "
                          "doc docx xls xlsx ppt pptx mp3 wav flac ogg");
}

// Built once on the first call and kept for the program's lifetime, so the returned reference
// stays valid.
const QStringList &BuiltInAgents()
{
    static const QStringList agents = BuiltInUserAgents();
    return agents;
}

QString DefaultConversionHost()
{
    return QStringLiteral("https://www.w3.org");
}

QString DefaultFeedbackAddress()
{
    return QStringLiteral("feedback@brenlow.com");
}

Settings::Settings(const QString &filePath, bool readOnly) : m_path(filePath), m_readOnly(readOnly)
{
    QFile file(m_path);
    // A missing file stays missing here; the first setter creates it through save().
    if (!file.exists())
        return;
    // A file that exists but will not open, or whose read reports an error, falls through to the
    // removal below.
    if (file.open(QIODevice::ReadOnly)) {
        m_ini = IniFile::parse(file.readAll());
        if (file.error() == QFileDevice::NoError)
            return;
        // Discards whatever was parsed from a read that failed partway.
        m_ini = IniFile();
    }
    // Unreadable: start from an empty file, as if none had been there.
    if (!m_readOnly)
        QFile::remove(m_path);
}

bool Settings::contains(const QString &key) const
{
    // Overrides are keyed lower-case and IniFile matches names ignoring case, so "pagelimit" and
    // "PageLimit" find the same value in both places.
    return m_overrides.contains(key.toLower()) || m_ini.contains(section(), key);
}

QString Settings::value(const QString &key) const
{
    // An override wins even when the file lacks the key.
    const auto found = m_overrides.constFind(key.toLower());
    if (found != m_overrides.constEnd())
        return *found;
    return m_ini.value(section(), key);
}

void Settings::setValue(const QString &key, const QString &value)
{
    write(key, value);
}

void Settings::write(const QString &key, const QString &value)
{
    m_ini.setValue(section(), key, value);
    // Dropping the override makes a setter's value visible at once, even in a run started with
    // --set for that key. On a read-only instance save() does nothing, so the change lives only in
    // memory.
    m_overrides.remove(key.toLower());
    save();
}

const QStringList &Settings::overridableKeys()
{
    static const QStringList keys = {
        QStringLiteral("PageLimit"),
        QStringLiteral("Threads"),
        QStringLiteral("MaxUrlsPerSecond"),
        QStringLiteral("Domain"),
        QStringLiteral("RemoveAnchors"),
        QStringLiteral("RemoveQueryString"),
        QStringLiteral("IgnoreExtensions"),
        QStringLiteral("IgnoreURLs"),
        QStringLiteral("FollowRedirects"),
        QStringLiteral("StripHtmlMarkup"),
        QStringLiteral("DisplayWordCount"),
        QStringLiteral("OpenSSL"),
        QStringLiteral("ConnectionTimeout"),
        QStringLiteral("ResponseTimeout"),
        QStringLiteral("Agent"),
        QStringLiteral("VerifyCertificates"),
        QStringLiteral("TextConversionHost"),
        QStringLiteral("DatabaseLocation"),
        QStringLiteral("RobotsTxt"),
        QStringLiteral("SlowResponseMs"),
        // the PDF report's header, footer and font
        QStringLiteral("ReportHeader"),
        QStringLiteral("ReportFooter"),
        QStringLiteral("ReportFontName"),
        QStringLiteral("ReportFontSize"),
        QStringLiteral("ReportFontColor"),
        QStringLiteral("ReportFontCharSet"),
        QStringLiteral("ReportFontStyle"),
    };
    return keys;
}

void Settings::setOverride(const QString &key, const QString &value)
{
    // Lower-cased so that value() and contains() find it whatever case --set used; a second
    // override of the same key replaces the first.
    m_overrides.insert(key.toLower(), value);
}

bool Settings::save() const
{
    if (m_readOnly || m_path.isEmpty())
        return false;
    // Other instances read this file at any time: it is replaced whole, never half-written.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = m_ini.serialize();
    // A short write cancels and leaves the old file in place; commit() replaces the file only
    // after every byte was written.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString Settings::startUrl() const
{
    const QString url = value(QStringLiteral("StartURL"));
    return url.isEmpty() ? DefaultStartUrl() : url;
}

bool Settings::showOptions() const
{
    return value(QStringLiteral("ShowOptions")) == "1";
}
// An absent key reads as on, because only "0" turns it off, whereas ShowOptions and
// RemoveQueryString are on only for "1".
bool Settings::removeAnchors() const
{
    return value(QStringLiteral("RemoveAnchors")) != "0";
}
bool Settings::removeQueryString() const
{
    return value(QStringLiteral("RemoveQueryString")) == "1";
}

QString Settings::connectionTimeout() const
{
    const QString text = value(QStringLiteral("ConnectionTimeout"));
    // Kept as text. An empty value reads as 10000, and FillCrawlOptions turns non-numeric text
    // into kInvalidTimeoutMs.
    return text.isEmpty() ? QStringLiteral("10000") : text;
}

QString Settings::responseTimeout() const
{
    const QString text = value(QStringLiteral("ResponseTimeout"));
    return text.isEmpty() ? QStringLiteral("10000") : text;
}

QString Settings::agent() const
{
    const QString text = value(QStringLiteral("Agent"));
    return text.isEmpty() ? DefaultUserAgent() : text;
}

QString Settings::ignoreExtensions() const
{
    const QString text = value(QStringLiteral("IgnoreExtensions"));
    return text.isEmpty() ? DefaultIgnoreExtensions() : text;
}

QString Settings::ignoreUrls() const
{
    QString text = value(QStringLiteral("IgnoreURLs"));
    if (text.isEmpty())
        return DefaultIgnoreUrls();
    return text.replace(kLineBreakToken, QStringLiteral("\r\n"));
}

int Settings::pageLimit() const
{
    // An absent key and a non-numeric value both read as 100; "0" or "-5" becomes 1, and
    // 2000000000 becomes 999999999.
    if (!contains(QStringLiteral("PageLimit")))
        return kDefaultPageLimit;
    const int limit = asInteger(value(QStringLiteral("PageLimit"))).value_or(kDefaultPageLimit);
    // The limit box holds 1 to 999999999 and brings any other value into that range.
    return std::clamp(limit, kMinPageLimit, kMaxPageLimit);
}

int Settings::threads() const
{
    // No contains() check is needed: an absent key reads as empty, which fails to parse and gives
    // 4. "64" becomes 32 and "0" becomes 1.
    const int threads = asInteger(value(QStringLiteral("Threads"))).value_or(kDefaultThreads);
    return std::clamp(threads, kMinThreads, kMaxThreads);
}

int Settings::maxUrlsPerSecond() const
{
    // An absent, non-numeric or negative value gives 0, which the header defines as no limit;
    // values above 1000 are cut to 1000.
    const int rate = asInteger(value(QStringLiteral("MaxUrlsPerSecond"))).value_or(0);
    return std::clamp(rate, 0, kMaxUrlsPerSecondLimit);
}

DatabaseLocation Settings::databaseLocation() const
{
    // Only the exact text "Memory" selects memory; any other value, an absent one included, means
    // File.
    return value(QStringLiteral("DatabaseLocation")) == "Memory" ? DatabaseLocation::Memory
                                                                 : DatabaseLocation::File;
}

int Settings::slowResponseMs() const
{
    const int limit = asInteger(value(QStringLiteral("SlowResponseMs"))).value_or(1000);
    // Zero and negative values read as 1000, just as an absent or non-numeric one does.
    return limit > 0 ? limit : 1000;
}

RobotsMode Settings::robotsTxt() const
{
    return RobotsModeFromText(value(QStringLiteral("RobotsTxt")));
}

HttpStack Settings::httpStack() const
{
    // Any value but "3", an absent one included, selects V1.
    return value(QStringLiteral("OpenSSL")) == "3" ? HttpStack::V3 : HttpStack::V1;
}

bool Settings::displayUnfinishedResults() const
{
    // Only the exact, case-sensitive "OFF" turns these flags off; an absent value, an empty one or
    // "off" reads as on.
    return value(QStringLiteral("DisplayUnfinishedResults")) != "OFF";
}
bool Settings::displayWordCount() const
{
    return value(QStringLiteral("DisplayWordCount")) != "OFF";
}
bool Settings::stripHtmlMarkup() const
{
    return value(QStringLiteral("StripHtmlMarkup")) != "OFF";
}
bool Settings::followRedirects() const
{
    return value(QStringLiteral("FollowRedirects")) != "OFF";
}
bool Settings::verifyCertificates() const
{
    return value(QStringLiteral("VerifyCertificates")) != "OFF";
}

QString Settings::conversionHost() const
{
    const QString text = value(QStringLiteral("TextConversionHost")).trimmed();
    if (text.isEmpty())
        return DefaultConversionHost();
    // The value is trimmed first, so " off " also disables the service by returning an empty host.
    return text.compare(QLatin1StringView("OFF"), Qt::CaseInsensitive) == 0 ? QString() : text;
}

CrawlScope Settings::scope() const
{
    // setScope writes "Full" for Domain, and any value but "Subdomain" reads back as Domain.
    return value(QStringLiteral("Domain")) == "Subdomain" ? CrawlScope::Subdomain
                                                          : CrawlScope::Domain;
}

QString Settings::languageFile() const
{
    return value(QStringLiteral("LanguageFile"));
}

QString Settings::feedbackAddress() const
{
    const QString address = TrimBlanks(value(QStringLiteral("FeedbackAddress")));
    // A blank or whitespace-only address falls back to the default.
    return address.isEmpty() ? DefaultFeedbackAddress() : address;
}

std::optional<QPoint> Settings::windowPosition() const
{
    // Both keys are required; one that does not parse still counts as present and reads as 0.
    if (!contains(QStringLiteral("Left")) || !contains(QStringLiteral("Top")))
        return std::nullopt;
    return QPoint(asInteger(value(QStringLiteral("Left"))).value_or(0),
                  asInteger(value(QStringLiteral("Top"))).value_or(0));
}

int Settings::storedWidth() const
{
    return asInteger(value(QStringLiteral("Width"))).value_or(0);
}
int Settings::storedHeight() const
{
    return asInteger(value(QStringLiteral("Height"))).value_or(0);
}
bool Settings::windowMaximized() const
{
    // An absent key reads as maximized; only "Normal" restores a normal window.
    return value(QStringLiteral("WindowState")) != "Normal";
}

void Settings::setStartUrl(const QString &url)
{
    write(QStringLiteral("StartURL"), url);
}
void Settings::setShowOptions(bool on)
{
    write(QStringLiteral("ShowOptions"), oneZero(on));
}
void Settings::setRemoveAnchors(bool on)
{
    write(QStringLiteral("RemoveAnchors"), oneZero(on));
}
void Settings::setRemoveQueryString(bool on)
{
    write(QStringLiteral("RemoveQueryString"), oneZero(on));
}
void Settings::setConnectionTimeout(const QString &text)
{
    write(QStringLiteral("ConnectionTimeout"), text);
}
void Settings::setResponseTimeout(const QString &text)
{
    write(QStringLiteral("ResponseTimeout"), text);
}
void Settings::setAgent(const QString &agent)
{
    write(QStringLiteral("Agent"), agent);
}
void Settings::setIgnoreExtensions(const QString &text)
{
    write(QStringLiteral("IgnoreExtensions"), text);
}

void Settings::setIgnoreUrls(const QString &lines)
{
    // Every line break, however the box wrote it, becomes the token: the INI line stays one.
    QString joined = lines;
    // CR LF is replaced before lone CR and LF, because the other order would turn "a\r\nb" into
    // two tokens. For example, "a\r\nb\nc" is stored as "a#13#10b#13#10c".
    joined.replace(QStringLiteral("\r\n"), kLineBreakToken);
    joined.replace(QLatin1Char('\r'), kLineBreakToken);
    joined.replace(QLatin1Char('\n'), kLineBreakToken);
    write(QStringLiteral("IgnoreURLs"), joined);
}

void Settings::setThreads(int threads)
{
    write(QStringLiteral("Threads"), QString::number(threads));
}

void Settings::setMaxUrlsPerSecond(int rate)
{
    write(QStringLiteral("MaxUrlsPerSecond"), QString::number(rate));
}

void Settings::setPageLimit(int limit)
{
    write(QStringLiteral("PageLimit"), QString::number(limit));
}
void Settings::setDatabaseLocation(DatabaseLocation location)
{
    write(QStringLiteral("DatabaseLocation"),
          location == DatabaseLocation::Memory ? QStringLiteral("Memory") : QStringLiteral("File"));
}
void Settings::setRobotsTxt(RobotsMode mode)
{
    write(QStringLiteral("RobotsTxt"), RobotsModeText(mode));
}

void Settings::setHttpStack(HttpStack stack)
{
    write(QStringLiteral("OpenSSL"),
          stack == HttpStack::V3 ? QStringLiteral("3") : QStringLiteral("1"));
}
void Settings::setDisplayUnfinishedResults(bool on)
{
    write(QStringLiteral("DisplayUnfinishedResults"), onOff(on));
}
void Settings::setDisplayWordCount(bool on)
{
    write(QStringLiteral("DisplayWordCount"), onOff(on));
}
void Settings::setStripHtmlMarkup(bool on)
{
    write(QStringLiteral("StripHtmlMarkup"), onOff(on));
}
void Settings::setFollowRedirects(bool on)
{
    write(QStringLiteral("FollowRedirects"), onOff(on));
}
void Settings::setScope(CrawlScope scope)
{
    write(QStringLiteral("Domain"),
          scope == CrawlScope::Subdomain ? QStringLiteral("Subdomain") : QStringLiteral("Full"));
}
void Settings::setVerifyCertificates(bool on)
{
    write(QStringLiteral("VerifyCertificates"), onOff(on));
}
void Settings::setLanguageFile(const QString &fileName)
{
    write(QStringLiteral("LanguageFile"), fileName);
}

void Settings::setWindowPosition(int left, int top)
{
    // Left goes into the IniFile without a save; the write() of Top then saves both in one file
    // replacement.
    m_ini.setValue(section(), QStringLiteral("Left"), QString::number(left));
    write(QStringLiteral("Top"), QString::number(top));
}

void Settings::setWindowNormal(int left, int top, int width, int height)
{
    // These four keys are set unsaved, and the final write() of WindowState stores all five with a
    // single save.
    m_ini.setValue(section(), QStringLiteral("Left"), QString::number(left));
    m_ini.setValue(section(), QStringLiteral("Top"), QString::number(top));
    m_ini.setValue(section(), QStringLiteral("Height"), QString::number(height));
    m_ini.setValue(section(), QStringLiteral("Width"), QString::number(width));
    write(QStringLiteral("WindowState"), QStringLiteral("Normal"));
}

void Settings::setWindowMaximized()
{
    write(QStringLiteral("WindowState"), QStringLiteral("Maximized"));
}

int WindowWidthFromSetting(int storedWidth, int screenWidth, int screenHeight)
{
    // On a 1920x1080 screen, a stored 0 or 2500 gives 1080, while a stored 1600 stays 1600.
    return storedWidth != 0 && storedWidth <= screenWidth ? storedWidth : screenHeight;
}

int WindowHeightFromSetting(int storedHeight, int screenWidth, int screenHeight)
{
    // On a 1920x1080 screen, a stored 0 gives lround(1920 / 2.3) = lround(834.78) = 835.
    return storedHeight != 0 && storedHeight <= screenHeight ? storedHeight
                                                             : int(std::lround(screenWidth / 2.3));
}

void FillCrawlOptions(const Settings &settings, CrawlOptions *options)
{
    // Both options and options->live must point to valid objects; every field set here is
    // overwritten, and all other fields are left as they were.
    options->scope = settings.scope();
    // The cast loses nothing, because pageLimit() is clamped to 1..999999999.
    options->pageLimit = quint64(settings.pageLimit());
    options->threads = settings.threads();
    options->maxUrlsPerSecond = settings.maxUrlsPerSecond();
    options->ignoreExtensions = TrimBlanks(settings.ignoreExtensions());
    options->ignoreUrlMasks = settings.ignoreUrls();
    // For example, "abc" gives 666 ms, while an absent key gives 10000 through
    // connectionTimeout().
    options->connectionTimeoutMs =
        asInteger(settings.connectionTimeout()).value_or(kInvalidTimeoutMs);
    options->responseTimeoutMs = asInteger(settings.responseTimeout()).value_or(kInvalidTimeoutMs);
    options->userAgent = settings.agent();
    options->httpStack = settings.httpStack();
    options->verifyCertificates = settings.verifyCertificates();
    options->robotsTxt = settings.robotsTxt();
    options->slowResponseMs = settings.slowResponseMs();
    options->live->removeAnchors = settings.removeAnchors();
    options->live->removeQueryString = settings.removeQueryString();
    options->live->followRedirects = settings.followRedirects();
    options->live->stripHtmlMarkup = settings.stripHtmlMarkup();
    options->live->displayWordCount = settings.displayWordCount();
}

} // namespace pw
