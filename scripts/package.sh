#!/usr/bin/env bash
# Builds the Release plug-in and makes a Debian package of it with CPack (the install rules of
# cmake/BrimlowInstall.cmake, the control fields of cmake/BrimlowPackage.cmake), then checks the
# package with lintian.
#   scripts/package.sh [--build-dir DIR] [--out-dir DIR]     (defaults build/package, out/package)
# Install the result with: sudo apt-get install ./out/package/the-brimlow_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/package
out_dir=out/package
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir="${2:?--build-dir needs a folder}"; shift ;;
    --out-dir) out_dir="${2:?--out-dir needs a folder}"; shift ;;
    *) echo "package.sh: unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh
# Debian's hardening flags, as a package build of the distribution gets them (dpkg-buildflags):
# stack protector, checked libc calls (_FORTIFY_SOURCE), read-only relocations bound at start
# (relro, now). CMake does not read CPPFLAGS, so they join the compiler flags, as debhelper does.
# -g and -O2 stay out: the Release build type sets the optimisation and the package is stripped.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP='-g -O2' \
        DEB_CXXFLAGS_MAINT_STRIP='-g -O2' dpkg-buildflags --export=sh)"
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
bash scripts/build.sh --release --build-dir "$build_dir" -- -DBRIMLOW_TESTS=OFF -DBRIMLOW_BENCH=OFF

mkdir -p "$out_dir"
out_dir="$(cd "$out_dir" && pwd)"
rm -f "$out_dir"/*.deb
(cd "$build_dir" && cpack -G DEB -B "$out_dir")
rm -rf "$out_dir/_CPack_Packages"

deb="$(ls "$out_dir"/*.deb)"
echo
dpkg-deb --info "$deb"
echo
# Errors fail the script; warnings are printed.
lintian --fail-on error "$deb"
echo
# Every binary in the package carries the hardening above (hardening-check, from devscripts).
# Control-flow protection is not among Debian 12's default flags, so it is not asked for.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
find "$unpacked" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print0 \
  | xargs -0 hardening-check --nocfprotection
echo
echo "Package: $deb"
echo "Install it with: sudo apt-get install $deb"
