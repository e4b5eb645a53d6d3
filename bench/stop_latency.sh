#!/usr/bin/env bash
# How soon Ctrl-C ends a crawl with requests in flight: a site whose every answer takes 3 s, the
# signal sent while the start page's links are being fetched, the time from the signal to the
# program's exit (the stored project included). Run it in a loopback-only namespace:
#
#   unshare -n bench/stop_latency.sh [SITE_WWW]      default /tmp/site-500/www
#
# The site is made by ../shared/bench/gen_site.py with --base http://127.0.0.1:8772.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shared=${PW_BENCH_SHARED:-$root/../shared/bench}
cli=${PW_CLI:-$root/build/bin/pagewarden-cli}
www=${1:-/tmp/site-500/www}
work=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
ip link set lo up 2>/dev/null || true
: > "$work/empty.ini"
python3 "$shared/latency_server.py" "$www" --port 8772 --delay-ms 3000 >/dev/null 2>&1 &
server=$!
sleep 1
for threads in 1 32; do
    "$cli" crawl http://127.0.0.1:8772/index.html --settings "$work/empty.ini" \
        --set PageLimit=999999 --set Threads="$threads" --set ResponseTimeout=60000 \
        --db "$work/stop-$threads.db" --quiet >"$work/out" 2>&1 &
    crawl=$!
    # The start page is asked twice (the start-URL check, then the crawl): 6 s; the pages
    # it links to are then in flight.
    sleep 7.5
    signalled=$(date +%s%N)
    kill -INT "$crawl"
    wait "$crawl" || true
    ended=$(date +%s%N)
    echo "Threads=$threads: exit $(( (ended - signalled) / 1000000 )) ms after SIGINT; $(tail -1 "$work/out")"
done
