#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
build_dir=${PAGEWARDEN_BUILD_DIR:-build}
if [ -x "$build_dir/bin/pagewarden" ]; then
  exec "$build_dir/bin/pagewarden" "$@"
fi
echo "The desktop program is not built yet. Available now:"
echo "  $build_dir/bin/pagewarden-cli --help"
