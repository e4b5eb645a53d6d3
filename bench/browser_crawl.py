#!/usr/bin/env python3
"""Independent breadth-first crawl of one site, finding links the way a browser resolves them.

The yardstick for pagewarden-cli on real sites: it shares no code with the crawler, so a page
found by one and not the other points at a link-resolution difference (or a bug) on one side.

    bench/browser_crawl.py START-URL [--out FILE] [--workers N]

Writes one line per fetched URL, "URL<TAB>status<TAB>depth", in the order found (depth 0 is
the start URL, status -1 a connection error). Python 3 standard library only.

What counts as a link: <a href> and <area href> (not <link>, <img>, <script>); the first
<base href> of the document, resolved against the page URL, is the base for every link, as in a
browser; html.parser already decodes character references in attribute values and skips
<script>/<style> contents and comments. Each href is cleaned as the WHATWG URL parser does
(surrounding C0/space stripped, tab/CR/LF removed, "\\" read as "/"), joined with urljoin, then
normalised as a browser would show it: scheme and host lower-cased, default port dropped, dot
segments removed, empty path "/", characters outside the path/query sets percent-encoded, and
the fragment dropped. In scope: same scheme, host and port as the start URL. A URL whose
lower-cased path+query contains "." followed by one of the ignored extension words is never
fetched (the program's default "Ignore Extensions" list, tested the same way). Redirects are not
followed (the status is recorded); only 2xx text/html bodies are parsed.
"""

import argparse
import concurrent.futures
import html.parser
import re
import sys
import urllib.error
import urllib.parse
import urllib.request

IGNORED_EXTENSIONS = ("ico jpg jpeg png gif bmp svg webp css js exe zip rar 7z apk dmg pdf "
                      "doc docx xls xlsx ppt pptx mp3 wav flac ogg").split()
DEFAULT_PORTS = {"http": 80, "https": 443}
# Percent-encode sets of the WHATWG URL standard (path, and query of a special scheme);
# bytes above 0x7E and C0 controls are always encoded.
PATH_ENCODE = set(b' "#<>?`{}')
QUERY_ENCODE = set(b" \"#<>'")


class LinkParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.hrefs = []
        self.base = None

    def handle_starttag(self, tag, attrs):
        self._tag(tag, attrs)

    def handle_startendtag(self, tag, attrs):
        self._tag(tag, attrs)

    def _tag(self, tag, attrs):
        if tag not in ("a", "area", "base"):
            return
        # A repeated attribute: the first one wins, as in the HTML tokenizer.
        href = None
        for name, value in attrs:
            if name == "href":
                href = value if value is not None else ""
                break
        if href is None:
            return
        if tag == "base":
            if self.base is None:
                self.base = href
        else:
            self.hrefs.append(href)


def clean_href(href):
    href = href.strip("".join(chr(c) for c in range(0x21)))
    return href.replace("\t", "").replace("\n", "").replace("\r", "")


def percent_encode(text, encode_set):
    out = []
    for byte in text.encode("utf-8"):
        if byte < 0x21 or byte > 0x7E or byte in encode_set:
            out.append("%%%02X" % byte)
        else:
            out.append(chr(byte))
    return "".join(out)


def remove_dot_segments(path):
    out = []
    segments = path.split("/")
    for i, seg in enumerate(segments):
        last = i == len(segments) - 1
        lowered = seg.lower()
        if lowered in (".", "%2e"):
            if last:
                out.append("")
        elif lowered in ("..", ".%2e", "%2e.", "%2e%2e"):
            if len(out) > 1:
                out.pop()
            if last:
                out.append("")
        else:
            out.append(seg)
    result = "/".join(out)
    return result if result.startswith("/") else "/" + result


def resolve(base, href):
    """The absolute URL a browser would follow for href on a page with this base, or None."""
    href = clean_href(href)
    scheme_match = re.match(r"([A-Za-z][A-Za-z0-9+.-]*):", href)
    if scheme_match is None or scheme_match.group(1).lower() in DEFAULT_PORTS:
        href = href.replace("\\", "/")
    try:
        if href.startswith("?"):
            # urljoin keeps the base's query for an empty one ("?"); a browser replaces it.
            joined = base.split("#", 1)[0].split("?", 1)[0] + href
        else:
            joined = urllib.parse.urljoin(base, href)
        parts = urllib.parse.urlsplit(joined)
        port = parts.port
    except ValueError:
        return None
    scheme = parts.scheme.lower()
    if scheme not in DEFAULT_PORTS or not parts.hostname:
        return None
    host = parts.hostname.lower()
    if ":" in host:
        host = "[" + host + "]"
    netloc = host if port in (None, DEFAULT_PORTS[scheme]) else "%s:%d" % (host, port)
    if parts.username is not None:
        userinfo = parts.username + (":" + parts.password if parts.password is not None else "")
        netloc = userinfo + "@" + netloc
    path = percent_encode(remove_dot_segments(parts.path or "/"), PATH_ENCODE)
    url = scheme + "://" + netloc + path
    # urlsplit loses the difference between "x?" and "x"; a browser keeps the empty query.
    if parts.query or href.split("#", 1)[0].endswith("?"):
        url += "?" + percent_encode(parts.query, QUERY_ENCODE)
    return url


def origin(url):
    parts = urllib.parse.urlsplit(url)
    return parts.scheme, parts.hostname, parts.port or DEFAULT_PORTS.get(parts.scheme)


def has_ignored_extension(url):
    parts = urllib.parse.urlsplit(url)
    tested = (parts.path + ("?" + parts.query if parts.query else "")).lower()
    return any("." + word in tested for word in IGNORED_EXTENSIONS)


class NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, req, fp, code, msg, headers, newurl):
        return None


OPENER = urllib.request.build_opener(NoRedirect)


def charset_of(content_type, body):
    match = re.search(r"charset\s*=\s*[\"']?([\w.:-]+)", content_type or "", re.I)
    if match:
        return match.group(1)
    if body.startswith(b"\xef\xbb\xbf"):
        return "utf-8-sig"
    match = re.search(rb"<meta[^>]+charset\s*=\s*[\"']?([\w.:-]+)", body[:1024], re.I)
    if match:
        return match.group(1).decode("ascii")
    return "utf-8"


def fetch(url, timeout):
    """(status, links found on the page)."""
    try:
        response = OPENER.open(urllib.request.Request(url), timeout=timeout)
    except urllib.error.HTTPError as error:
        error.close()
        return error.code, []
    except (urllib.error.URLError, OSError, ValueError):
        return -1, []
    with response:
        status = response.status
        content_type = response.headers.get("Content-Type", "")
        if not (200 <= status < 300) or content_type.split(";")[0].strip().lower() != "text/html":
            return status, []
        try:
            body = response.read()
        except OSError:
            return status, []
    try:
        text = body.decode(charset_of(content_type, body), errors="replace")
    except LookupError:
        text = body.decode("utf-8", errors="replace")
    parser = LinkParser()
    parser.feed(text)
    parser.close()
    base = url
    if parser.base is not None:
        base = resolve(url, parser.base) or url
    links = []
    for href in parser.hrefs:
        link = resolve(base, href)
        if link is not None:
            links.append(link)
    return status, links


def crawl(start, workers, timeout, out):
    start = resolve(start, "") or start
    scope = origin(start)
    seen = {start}
    level = [start]
    depth = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        while level:
            # One level at a time, results taken in the order the URLs were found, so depths
            # and output order do not depend on which fetch finishes first.
            next_level = []
            for url, (status, links) in zip(level, pool.map(lambda u: fetch(u, timeout), level)):
                out.write("%s\t%d\t%d\n" % (url, status, depth))
                for link in links:
                    if link in seen or origin(link) != scope or has_ignored_extension(link):
                        continue
                    seen.add(link)
                    next_level.append(link)
            level = next_level
            depth += 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("start", help="start URL")
    parser.add_argument("--out", help="write the TSV here instead of stdout")
    parser.add_argument("--workers", type=int, default=4, help="parallel fetches (default 4)")
    parser.add_argument("--timeout", type=float, default=30, help="seconds per request")
    args = parser.parse_args()
    out = open(args.out, "w", encoding="utf-8", newline="\n") if args.out else sys.stdout
    try:
        crawl(args.start, args.workers, args.timeout, out)
    finally:
        if args.out:
            out.close()


if __name__ == "__main__":
    main()
