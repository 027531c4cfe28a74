#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent and non-interactive: it only calls apt-get when something is missing,
# and then runs `apt-get update` once first.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git lld
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libcurl4-openssl-dev libcli11-dev libtweeny-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-symbola fontconfig libfontconfig1-dev
  xvfb xauth zlib1g-dev
)

# `setup.sh --fuzz` (make fuzz) adds clang and its libFuzzer runtime: a few
# hundred megabytes the game and its tests do not need.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
