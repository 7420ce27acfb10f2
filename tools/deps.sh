#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the tools need.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang lld pkg-config
  libsdl2-dev libstb-dev libgtest-dev libbenchmark-dev
  libavcodec-dev libavformat-dev libavutil-dev
  liblzo2-dev zlib1g-dev sox imagemagick xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
