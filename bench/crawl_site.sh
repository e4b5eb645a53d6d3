#!/usr/bin/env bash
# Side by side on the deterministic benchmark site, one run: wget (also with gzip asked for), one
# sequential curl over every page URL, and pagewarden-cli crawl (file mode, everything stored).
# Prints pages, seconds, pages/s and peak memory of each. Needs nginx, wget, curl, sqlite3 and
# GNU time.
#
#   bench/crawl_site.sh [PAGES] [PORT]        defaults: 2000 8731
#
# PW_CLI (default build/bin/pagewarden-cli), PW_BENCH_SHARED (default ../shared/bench) and
# PW_BENCH_WORK (default /tmp/pagewarden-crawl-bench) override the paths.
set -euo pipefail
pages=${1:-2000}
port=${2:-8731}
root=$(cd "$(dirname "$0")/.." && pwd)
shared=${PW_BENCH_SHARED:-$root/../shared/bench}
cli=${PW_CLI:-$root/build/bin/pagewarden-cli}
work=${PW_BENCH_WORK:-/tmp/pagewarden-crawl-bench}
site=$work/site-$pages-$port
mkdir -p "$work"
if [ ! -f "$site/manifest.json" ]; then
    python3 "$shared/gen_site.py" "$site" --pages "$pages" --base "http://127.0.0.1:$port" >/dev/null
fi
BENCH_STATE=$work/nginx "$shared/serve.sh" start "$site/www" "$port" >/dev/null
trap 'BENCH_STATE=$work/nginx "$shared/serve.sh" stop "$port"' EXIT
start="http://127.0.0.1:$port/index.html"

curl_config=$work/curl-$pages.cfg
sed 's/.*/url = "&"\noutput = "\/dev\/null"/' "$site/urls.txt" > "$curl_config"
# Warm the page cache and nginx's open-file cache once, unmeasured.
curl -s --compressed -K "$curl_config"

# run NAME COMMAND...: runs it under GNU time; sets secs, peak_kb, user_s and sys_s.
run() {
    local name=$1
    shift
    # wget exits with 8 when some pages answered 404; the timing is what counts here.
    /usr/bin/time -f "%e %M %U %S" -o "$work/$name.time" "$@" >"$work/$name.out" 2>"$work/$name.err" ||
        true
    # The last line: GNU time puts a note about a non-zero exit status before it.
    read -r secs peak_kb user_s sys_s < <(tail -n 1 "$work/$name.time")
}
report() { # NAME PAGES
    awk -v n="$1" -v p="$2" -v s="$secs" -v k="$peak_kb" -v c="$user_s" -v y="$sys_s" \
        'BEGIN { printf "%-17s %6d pages %6.2f s %6.0f pages/s %6.1f MB peak %6.3f ms CPU/page\n",
                 n, p, s, p / s, k / 1024, (c + y) * 1000 / p }'
}

rm -rf "$work/wget"
run wget wget -r -l inf --no-parent -nd -P "$work/wget" "$start"
report wget "$(find "$work/wget" -type f | wc -l)"

# The same with gzip asked for, as pagewarden-cli and curl --compressed do: nginx then compresses
# every page, which costs the server about as much CPU per page as wget spends in all.
rm -rf "$work/wget-gzip"
run wget-gzip wget -r -l inf --no-parent -nd --compression=gzip -P "$work/wget-gzip" "$start"
report "wget, gzip" "$(find "$work/wget-gzip" -type f | wc -l)"

run curl curl -s --compressed -K "$curl_config"
report "curl --compressed" "$(wc -l < "$site/urls.txt")"

db=$work/pagewarden-$pages.db
run pagewarden "$cli" crawl "$start" --settings "$work/no-settings.ini" --set PageLimit=999999 \
    --db "$db" --quiet
report pagewarden-cli "$(sqlite3 "$db" 'SELECT COUNT(*) FROM PAGES WHERE STATUSCODE IS NOT NULL;')"
echo "pagewarden-cli: $(cat "$work/pagewarden.out")"
echo "rows: $(sqlite3 "$db" "SELECT (SELECT COUNT(*) FROM PAGES) || ' pages, ' ||
    (SELECT COUNT(*) FROM LINKS) || ' links, ' || (SELECT COUNT(*) FROM TAGS) || ' headings';")"
echo "expected: $(python3 -c "import json,sys; e=json.load(open(sys.argv[1]))['expected']; \
print(e['internal_urls_total'], 'internal URLs')" "$site/manifest.json")"
