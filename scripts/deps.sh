#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quick when all are present.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev libcurl4-openssl-dev libsqlite3-dev libxml2-dev
  libpsl-dev libdeflate-dev libcpp-httplib-dev libssl-dev zlib1g-dev libgtest-dev libbenchmark-dev
  fonts-dejavu-core sqlite3 openssl xvfb xauth poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
