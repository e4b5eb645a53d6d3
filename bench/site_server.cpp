// A benchmark site made on the fly: N linked pages generated from their path, no files on
// disk, so that crawls of a million URLs need no million files.
//
//   pagewarden_bench_site --pages N [--port 8790] [--threads 4]
//   ...crawl http://127.0.0.1:8790/ ...
//
// Page 0 is "/", page i (i > 0) is "/p/i.html". Every page has a title, a meta description,
// H1 to H4 and about 50 links: its ten children in a tree (so every page is reachable, depth
// about log10 N), 38 others chosen by a hash of the page number, a link to itself with a
// fragment, and every 25th page one to a missing page (404) and one external link. Every 50th
// page repeats the title and description of the page before it (duplicates to find). The same
// N gives the same site every time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <httplib.h>
#include <string>

namespace
{

const char *const kWords[] = {"crawl",  "audit",   "garden", "river",  "engine", "market",
                              "silver", "harbour", "meadow", "signal", "copper", "lantern",
                              "orchid", "summit",  "timber", "velvet"};

unsigned long long Mix(unsigned long long x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

std::string PagePath(unsigned long long page)
{
    return page == 0 ? "/" : "/p/" + std::to_string(page) + ".html";
}

std::string Word(unsigned long long seed)
{
    return kWords[Mix(seed) % (sizeof kWords / sizeof *kWords)];
}

std::string Page(unsigned long long page, unsigned long long pages)
{
    // Every 50th page is a copy of the one before in title and description.
    const unsigned long long named = page % 50 == 49 ? page - 1 : page;
    std::string html;
    html.reserve(8192);
    html += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>Page ";
    html += std::to_string(named) + " about " + Word(named) + " and " + Word(named + 7);
    html += "</title>\n<meta name=\"description\" content=\"Everything on " + Word(named + 1) +
            " and " + Word(named + 2) + ", part " + std::to_string(named) + ".\">\n";
    html += "</head><body>\n<h1>" + Word(page + 3) + " " + std::to_string(page) + "</h1>\n";
    html += "<h2>" + Word(page + 4) + "</h2><h3>" + Word(page + 5) + "</h3><h4>" + Word(page + 6) +
            "</h4>\n<ul>\n";
    for (unsigned long long child = page * 10 + 1; child <= page * 10 + 10 && child < pages;
         ++child)
        html += "<li><a href=\"" + PagePath(child) + "\">" + Word(child) + " " +
                std::to_string(child) + "</a></li>\n";
    for (unsigned long long k = 0; k < 38; ++k) {
        const unsigned long long other = Mix(page * 64 + k) % pages;
        html += "<li><a href=\"" + PagePath(other) + "\">" + Word(other + k) + "</a></li>\n";
    }
    html += "<li><a href=\"" + PagePath(page) + "#top\">top</a></li>\n";
    if (page % 25 == 0) {
        html += "<li><a href=\"/missing/" + std::to_string(page) + ".html\">gone</a></li>\n";
        html += "<li><a href=\"http://elsewhere.invalid/" + std::to_string(page) +
                "\">elsewhere</a></li>\n";
    }
    html += "</ul>\n<p>";
    for (unsigned long long w = 0; w < 120; ++w)
        html += Word(page * 131 + w) + (w % 12 == 11 ? ".\n" : " ");
    html += "</p>\n</body></html>\n";
    return html;
}

bool PageNumber(const std::string &path, unsigned long long pages, unsigned long long *page)
{
    if (path == "/") {
        *page = 0;
        return true;
    }
    const char *prefix = "/p/";
    if (path.rfind(prefix, 0) != 0 || path.size() < 9 ||
        path.compare(path.size() - 5, 5, ".html") != 0)
        return false;
    const std::string digits = path.substr(3, path.size() - 8);
    if (digits.empty() || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string::npos ||
        (digits.size() > 1 && digits[0] == '0'))
        return false;
    *page = std::strtoull(digits.c_str(), nullptr, 10);
    return *page > 0 && *page < pages;
}

} // namespace

int main(int argc, char **argv)
{
    unsigned long long pages = 10000;
    int port = 8790;
    int threads = 4;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--pages"))
            pages = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--port"))
            port = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--threads"))
            threads = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: %s --pages N [--port P] [--threads T]\n", argv[0]);
            return 2;
        }
    }
    if (pages == 0 || port <= 0 || threads <= 0) {
        std::fprintf(stderr, "pages, port and threads must be positive\n");
        return 2;
    }
    httplib::Server server;
    // Headers and body go out in separate writes: without this each answer waits for a delayed
    // acknowledgement.
    server.set_tcp_nodelay(true);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    server.Get(".*", [pages](const httplib::Request &request, httplib::Response &response) {
        unsigned long long page = 0;
        if (!PageNumber(request.path, pages, &page)) {
            response.status = 404;
            response.set_content("<html><head><title>Not Found</title></head><body>Not found"
                                 "</body></html>",
                                 "text/html");
            return;
        }
        response.set_content(Page(page, pages), "text/html; charset=utf-8");
    });
    std::printf("serving %llu pages on http://127.0.0.1:%d/\n", pages, port);
    std::fflush(stdout);
    if (!server.listen("127.0.0.1", port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    return 0;
}
