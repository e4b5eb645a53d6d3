/*
 * Builds the usage line and the --help text of the crawl command. CrawlHelp starts with CrawlUsage
 * and splices in the usage and help texts of the output options, passing the same true flag that
 * the crawl parser gives TakeOutputOption. Everything else is fixed prose.
 */
#include "crawl_command.h"
#include "output_options.h"

namespace pw::cli
{

// The options listed are the ones ParseCrawlArgs accepts besides the output options and help:
// START, --settings, a repeatable --set, --db and --quiet.
QString CrawlUsage()
{
    // %1 puts the output options' usage on a second line, indented under the command name.
    return QStringLiteral(
               "usage: pagewarden-cli crawl START [--settings FILE] [--set KEY=VALUE]... "
               "[--db FILE] [--quiet]\n"
               "         %1\n")
        .arg(OutputOptionsUsage(true));
}

// The prose states defaults, setting keys, signal handling and exit statuses that are not derived
// from the code that implements them, so a change to any of those needs a matching edit to this
// text.
QString CrawlHelp()
{
    // The raw string literals keep their line breaks and indentation as laid out. Because the
    // usage already ends with a line feed, the leading newline leaves one blank line after it.
    return CrawlUsage() + QStringLiteral(R"(
Crawls one website breadth first from START and stores every page, link and heading in a
project database.

  START            a URL or the path of a local HTML file. It is trimmed, an http:// or
                   https:// scheme is lower-cased, "http://" is put in front when the text is
                   no local file and does not begin with "http", and the URL is fetched once:
                   when that fetch is redirected, the crawl starts at the redirect target.
  --settings FILE  read the options from FILE (section [Settings]) instead of settings.ini in
                   the settings folder; a missing or empty FILE means every default.
  --set KEY=VALUE  override one key of section [Settings] for this run; repeatable. The keys,
                   values and read rules are those of the settings file:
                     PageLimit          internal URL limit (default 100)
                     Domain             Subdomain keeps to the start host; anything else
                                        keeps to its domain
                     RemoveAnchors      on unless 0          RemoveQueryString  off unless 1
                     FollowRedirects    on unless OFF        StripHtmlMarkup    on unless OFF
                     DisplayWordCount   on unless OFF        VerifyCertificates on unless OFF
                     OpenSSL            3 for the second HTTP stack, else the first
                     ConnectionTimeout, ResponseTimeout   milliseconds (default 10000)
                     Agent              the user-agent string
                     IgnoreExtensions   extensions separated by blanks
                     IgnoreURLs         wildcard masks, lines joined by #13#10
                     DatabaseLocation   Memory, else File
  --db FILE        keep the project in FILE: a fresh copy of the template, replacing FILE,
                   that the desktop program loads. An existing FILE is replaced only when it
                   is empty or a project database; anything else ends the command with exit
                   status 1 and is left as it was. Without --db the DatabaseLocation setting
                   applies (a working file in the settings folder, or memory) and nothing is
                   kept after exit.
  --quiet          no progress on stderr.
  -h, --help       this text.

While it runs, progress goes to stderr: on a terminal one line redrawn in place (admitted URLs,
position / total, elapsed seconds, the current URL), otherwise a line every few seconds. At the
end one summary line goes to stdout: pages, links and elapsed time.

Ctrl-C (SIGINT) or SIGTERM stops the crawl the way STOP does: the page being fetched is dropped,
the crawl completes and everything collected so far is stored. A second signal ends the program
at once. The settings file and the URL history are never written.

After the crawl the results are refreshed once, as on completion in the desktop program, and
these outputs are written (a signal during the status check stops it between two targets):
)") + OutputOptionsHelp(true) +
           QStringLiteral(R"(
Exit status: 0 the crawl completed (also after a stop) and every output was written; 1 it
could not start, ended by an error, or an output failed (the message goes to stderr); 2 usage
error.

Example:
  pagewarden-cli crawl https://www.example.com --set PageLimit=500 --db example.db
)");
}

} // namespace pw::cli
