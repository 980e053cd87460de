#!/usr/bin/env bash
# Installs everything the build, the tests and the benchmarks need (Debian 12). Idempotent.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang lld libclang-rt-14-dev
  juce-modules-source
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  libxtst-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev libcurl4-openssl-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine python3
  xvfb xauth matchbox-window-manager x11-utils
  fonts-font-awesome fonts-cabin
  help2man dpkg-dev lintian lilv-utils devscripts
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Ardour 7 hosts the plug-in in one of the host tests (ardour7-lua, headless). It is large and not
# on every architecture, so a failure here only leaves that test skipped.
if ! dpkg-query -W -f='${Status}' ardour 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  install_ardour() { $SUDO apt-get install -y -q --no-install-recommends ardour; }
  install_ardour || { $SUDO apt-get update -q && install_ardour; } \
    || echo "install-deps: the ardour package could not be installed; the Ardour host test will be skipped" >&2
fi
