#!/usr/bin/env python3
"""Compares a pagewarden-cli project with a bench/browser_crawl.py crawl of the same site.

    bench/compare_real_site.py PROJECT.db REFERENCE.tsv [--cli PATH] [--examples N]

PROJECT.db comes from "pagewarden-cli crawl START --db PROJECT.db", REFERENCE.tsv from
"bench/browser_crawl.py START --out REFERENCE.tsv". Prints the rows stored, the pages found by
only one side (counts and the first N of each), status and depth disagreements on the pages both
found, "folder twins" (a page ending in "/" whose URL + "index.html" is a page too), URLs with a
line break or that look like script text, and the duplicate title / H1 / description / content
lines of the project's audit (from "pagewarden-cli open PROJECT.db --audit -", run with CLI).
"""

import argparse
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import urllib.parse

AUDIT_HEADS = (
    ("duplicate title lines", "Title is not unique"),
    ("duplicate description lines", "Description is not unique"),
    ("duplicate H1 lines", "H1 tag is not unique"),
    ("duplicate content lines", "Duplicate content"),
)
# Characters a URL cut out of a script body or an event handler tends to carry (quotes, blanks,
# braces, "+=", a call); none of them occurs in a link a documentation page makes on purpose.
SCRIPT_LIKE = re.compile(r"""[\s"'<>{};]|\+=|\w\([^)]*\)""")


def same_url_key(url):
    """Projects made by earlier builds keep a bare host root without its slash; "X" and "X/"
    are one page."""
    parts = urllib.parse.urlsplit(url)
    if parts.scheme and parts.netloc and parts.path == "":
        return urllib.parse.urlunsplit(parts._replace(path="/"))
    return url


def read_reference(path):
    pages = {}
    with open(path, encoding="utf-8", newline="\n") as f:
        for line in f:
            url, status, depth = line.rstrip("\n").split("\t")
            pages[url] = (int(status), int(depth))
    return pages


def read_project(path):
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    rows = db.execute("SELECT URL, STATUSCODE, DEEP FROM PAGES ORDER BY ID").fetchall()
    links = db.execute("SELECT COUNT(*) FROM LINKS").fetchone()[0]
    db.close()
    return rows, links


def repeated_groups(project, left_out):
    """The duplicate groups the audit would report with the pages in left_out gone, counted
    from the rows the audit groups (page titles, H1 headings, content hashes)."""
    db = sqlite3.connect("file:%s?mode=ro" % project, uri=True)
    db.execute("CREATE TEMP TABLE gone (URL TEXT PRIMARY KEY)")
    db.executemany("INSERT INTO gone VALUES (?)", [(u,) for u in left_out])
    queries = {
        "duplicate title lines": "SELECT TITLE FROM PAGES WHERE TITLE <> '' AND %s GROUP BY TITLE",
        "duplicate H1 lines": "SELECT VALUE FROM TAGS WHERE TAG = 'H1' AND %s GROUP BY VALUE",
        "duplicate content lines":
            "SELECT CONTENTHASH FROM PAGES WHERE CONTENTHASH <> '' AND %s GROUP BY CONTENTHASH",
    }
    counts = {}
    for name, query in queries.items():
        inner = query % "URL NOT IN (SELECT URL FROM gone)" + " HAVING COUNT(*) > 1"
        counts[name] = db.execute("SELECT COUNT(*) FROM (%s)" % inner).fetchone()[0]
    db.close()
    return counts


def audit_counts(cli, project):
    with tempfile.TemporaryDirectory() as tmp:
        settings = os.path.join(tmp, "settings.ini")
        open(settings, "w").close()
        result = subprocess.run([cli, "open", project, "--settings", settings, "--audit", "-"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if result.returncode != 0:
        sys.exit("%s open failed: %s" % (cli, result.stderr.decode(errors="replace")))
    # A caption with a line break in it spills onto the next line; only the heads are counted.
    lines = result.stdout.decode("utf-8", errors="replace").split("\r\n")
    return [(name, sum(1 for line in lines if line.startswith(head))) for name, head in AUDIT_HEADS]


def show(label, items, limit):
    print("%s: %d" % (label, len(items)))
    for item in items[:limit]:
        print("    " + repr(item)[1:-1] if "\n" in item or "\r" in item else "    " + item)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("project")
    parser.add_argument("reference")
    parser.add_argument("--cli", default=os.path.join(here, "..", "build", "bin", "pagewarden-cli"),
                        help="pagewarden-cli for the audit (default build/bin/pagewarden-cli)")
    parser.add_argument("--examples", type=int, default=10, help="examples listed per difference")
    args = parser.parse_args()

    rows, link_rows = read_project(args.project)
    reference = read_reference(args.reference)
    project = {}
    for url, status, depth in rows:
        project.setdefault(same_url_key(url), (status, depth))
    urls = [url for url, _, _ in rows]

    print("PAGES rows: %d (%d with a status code, %d distinct URLs)"
          % (len(rows), sum(1 for _, s, _ in rows if s is not None), len(project)))
    print("LINKS rows: %d" % link_rows)
    print("reference pages: %d (%d answering 200)"
          % (len(reference), sum(1 for s, _ in reference.values() if s == 200)))
    show("only in project", [u for u in project if u not in reference], args.examples)
    show("only in reference", [u for u in reference if u not in project], args.examples)

    both = [u for u in project if u in reference]
    show("status differs (project/reference)",
         ["%s  %s/%s" % (u, project[u][0], reference[u][0]) for u in both
          if project[u][0] != reference[u][0]], args.examples)
    show("depth differs (project/reference)",
         ["%s  %s/%s" % (u, project[u][1], reference[u][1]) for u in both
          if project[u][1] != reference[u][1]], args.examples)

    page_set = set(urls)
    show("folder twins", [u for u in urls if u.endswith("/") and u + "index.html" in page_set],
         args.examples)
    show("URLs with a line break", [u for u in urls if "\n" in u or "\r" in u], args.examples)
    show("URLs that look like script text",
         [u for u in urls if SCRIPT_LIKE.search(urllib.parse.unquote(u))], args.examples)

    twins = {u for u in urls if u.endswith("/") and u + "index.html" in page_set}
    without_twins = repeated_groups(args.project, twins)
    for name, count in audit_counts(args.cli, args.project):
        if name in without_twins:
            print("%s: %d (%d with the folder twins left out)" % (name, count, without_twins[name]))
        else:
            print("%s: %d" % (name, count))


if __name__ == "__main__":
    main()
