#!/usr/bin/env bash
# Crawls a site with pagewarden-cli, writing every grouped list, the link list and the audit,
# then opens the saved project and writes them again: the lists counted
# while the crawl wrote its rows must equal, byte for byte, the ones the grouped queries read
# back from the project. Exits 1 on any difference.
#
#   bench/compare_grouped_lists.sh START_URL [PAGES] [CLI]
#   defaults: 2000 pages, build/bin/pagewarden-cli
set -euo pipefail
start=${1:?usage: bench/compare_grouped_lists.sh START_URL [PAGES] [CLI]}
pages=${2:-2000}
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${3:-$root/build/bin/pagewarden-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

outputs() {
    local dir=$1
    mkdir -p "$dir"
    local args=(--audit "$dir/audit.txt")
    for kind in links titles descriptions anchors h1 h2 h3 h4 titles-with-urls \
        descriptions-with-urls categories; do
        args+=(--export "$kind=$dir/$kind.csv")
    done
    printf '%s\n' "${args[@]}"
}

mapfile -t crawled < <(outputs "$work/crawled")
"$cli" crawl "$start" --set PageLimit="$pages" --db "$work/project.db" "${crawled[@]}"
mapfile -t opened < <(outputs "$work/opened")
"$cli" open "$work/project.db" "${opened[@]}" >/dev/null

status=0
for file in "$work"/crawled/*; do
    name=$(basename "$file")
    if cmp -s "$file" "$work/opened/$name"; then
        echo "same: $name ($(wc -l <"$file") lines)"
    else
        echo "DIFFERENT: $name"
        diff "$file" "$work/opened/$name" | head -5 || true
        status=1
    fi
done
exit $status
