#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
# Idempotent: asks apt only for what is missing. --web adds the web build's toolchain, the
# browser of its smoke test and what fetches the sources it builds (scripts/web.sh).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3 clang-format
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libfmt-dev libstb-dev
  libbullet-dev
  libcgal-dev
  libsdl2-dev libepoxy-dev libegl-dev libgles-dev libgl1-mesa-dri
  fonts-quicksand fonts-wqy-microhei fonts-material-design-icons-iconfont
  xvfb xdotool
)
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten chromium dpkg-dev node-acorn python3-fonttools)
  # A node that came from elsewhere brings its own npm.
  command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
