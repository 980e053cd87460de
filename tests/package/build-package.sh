#!/usr/bin/env bash
# The package tests' fixture: makes this build's Debian package with CPack into OUT_DIR.
#   build-package.sh CPACK BUILD_DIR OUT_DIR
# Exit 77 (a skip) where there are no Debian packaging tools.
set -euo pipefail
cpack="$1" build_dir="$2" out_dir="$3"

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool not found (not a Debian system, or dpkg-dev missing): no package to test" >&2
    exit 77
  fi
done

rm -rf "$out_dir"
mkdir -p "$out_dir"
if ! (cd "$build_dir" && "$cpack" -G DEB -B "$out_dir" >"$out_dir/cpack.log" 2>&1); then
  cat "$out_dir/cpack.log" >&2
  exit 1
fi
rm -rf "$out_dir/_CPack_Packages"
ls "$out_dir"/*.deb
