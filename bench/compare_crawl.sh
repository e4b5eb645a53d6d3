#!/usr/bin/env bash
# Crawls the deterministic benchmark site with two builds of pagewarden-cli and compares every
# stored row (PAGES but for the load time, LINKS, TAGS) under a few option sets: a change made
# for speed must store exactly what the build before it stored. Exits 1 on any difference.
#
#   bench/compare_crawl.sh OLD_CLI [NEW_CLI] [PAGES] [PORT]
#   defaults: NEW_CLI build/bin/pagewarden-cli, 2000 pages, port 8733
#
# Needs nginx and sqlite3; PW_BENCH_SHARED and PW_BENCH_WORK as for bench/crawl_site.sh.
set -euo pipefail
old_cli=${1:?usage: bench/compare_crawl.sh OLD_CLI [NEW_CLI] [PAGES] [PORT]}
root=$(cd "$(dirname "$0")/.." && pwd)
new_cli=${2:-$root/build/bin/pagewarden-cli}
pages=${3:-2000}
port=${4:-8733}
shared=${PW_BENCH_SHARED:-$root/../shared/bench}
work=${PW_BENCH_WORK:-/tmp/pagewarden-crawl-bench}
site=$work/site-$pages-$port
mkdir -p "$work"
if [ ! -f "$site/manifest.json" ]; then
    python3 "$shared/gen_site.py" "$site" --pages "$pages" --base "http://127.0.0.1:$port" >/dev/null
fi
BENCH_STATE=$work/nginx "$shared/serve.sh" start "$site/www" "$port" >/dev/null
trap 'BENCH_STATE=$work/nginx "$shared/serve.sh" stop "$port"' EXIT
start="http://127.0.0.1:$port/index.html"

queries=(
    "SELECT ID,URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,DEEP,CONTENTHASH,STATUSCODE FROM PAGES ORDER BY ID;"
    "SELECT * FROM LINKS ORDER BY ID;"
    "SELECT * FROM TAGS ORDER BY ID;"
)
option_sets=(
    ""
    "--set StripHtmlMarkup=0"
    "--set Domain=0 --set RemoveQueryString=1 --set RemoveAnchors=0"
    "--set OpenSSL=3 --set DisplayWordCount=0"
)
status=0
for options in "${option_sets[@]}"; do
    for build in old new; do
        cli=$old_cli
        [ "$build" = new ] && cli=$new_cli
        # shellcheck disable=SC2086 # the option set is a list of words
        "$cli" crawl "$start" --settings "$work/no-settings.ini" --set PageLimit=999999 $options \
            --db "$work/compare-$build.db" --quiet >/dev/null
    done
    for query in "${queries[@]}"; do
        if cmp -s <(sqlite3 "$work/compare-old.db" "$query") <(sqlite3 "$work/compare-new.db" "$query"); then
            echo "same      [${options:-defaults}] $query"
        else
            echo "DIFFERENT [${options:-defaults}] $query"
            status=1
        fi
    done
done
exit $status
