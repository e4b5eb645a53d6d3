#!/usr/bin/env bash
# The cost of robots.txt and the page signals: crawls the deterministic benchmark site in
# alternating rounds with RobotsTxt=Report (the default) and RobotsTxt=Ignore, and, when an
# older build is given, with that build too. Prints pages/s of every run and the medians with
# the ratio Report / Ignore (and Report / older build).
#
#   bench/robots_speed.sh [ROUNDS] [PAGES] [PORT] [OLD_CLI]     defaults: 5 2000 8734, none
#
# PW_CLI, PW_BENCH_SHARED and PW_BENCH_WORK as for bench/crawl_site.sh; needs nginx, sqlite3.
set -euo pipefail
rounds=${1:-5}
pages=${2:-2000}
port=${3:-8734}
old_cli=${4:-}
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

# crawl NAME CLI [OPTIONS...]: one crawl in file mode; appends its pages/s to $work/NAME.rates
# and its CPU time per page (ms, both threads and the kernel) to $work/NAME.cpu.
crawl() {
    local name=$1 binary=$2
    shift 2
    local db=$work/robots-speed-$name.db
    local t0 t1
    t0=$(date +%s.%N)
    /usr/bin/time -f "%U %S" -o "$work/$name.time" "$binary" crawl "$start" \
        --settings "$work/no-settings.ini" --set PageLimit=999999 "$@" --db "$db" --quiet >/dev/null
    t1=$(date +%s.%N)
    local stored
    stored=$(sqlite3 "$db" "SELECT COUNT(*) FROM PAGES WHERE STATUSCODE IS NOT NULL;")
    awk -v n="$stored" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f\n", n / (b - a) }' \
        >>"$work/$name.rates"
    awk -v n="$stored" '{ printf "%.3f\n", ($1 + $2) * 1000 / n }' "$work/$name.time" >>"$work/$name.cpu"
}
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

names=(report ignore)
[ -n "$old_cli" ] && names+=(older)
for name in "${names[@]}"; do rm -f "$work/$name.rates" "$work/$name.cpu"; done
crawl warmup "$cli" # page cache and nginx warm, unmeasured
rm -f "$work/warmup.rates" "$work/warmup.cpu"
for ((i = 1; i <= rounds; i++)); do
    crawl report "$cli" --set RobotsTxt=Report
    crawl ignore "$cli" --set RobotsTxt=Ignore
    [ -n "$old_cli" ] && crawl older "$old_cli"
done
for name in "${names[@]}"; do
    printf '%-7s pages/s: %s  median %s;  CPU ms/page median %s\n' "$name" \
        "$(paste -sd' ' "$work/$name.rates")" "$(median "$work/$name.rates")" \
        "$(median "$work/$name.cpu")"
done
report=$(median "$work/report.rates")
awk -v r="$report" -v i="$(median "$work/ignore.rates")" 'BEGIN { printf "Report / Ignore: %.3f\n", r / i }'
if [ -n "$old_cli" ]; then
    awk -v r="$report" -v o="$(median "$work/older.rates")" 'BEGIN { printf "Report / older build: %.3f\n", r / o }'
fi
