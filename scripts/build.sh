#!/usr/bin/env bash
# Builds the plug-in, tests, tools and benchmarks.
#   scripts/build.sh [--release|--debug] [--sanitize|--tsan|--fuzz] [--build-dir DIR] [-- extra cmake args]
# --tsan builds only the concurrency test runner with ThreadSanitizer (build/tsan); --fuzz builds
# only the libFuzzer targets (build/fuzz), optimised, with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

config=Debug
sanitize=OFF
tsan=OFF
fuzz=OFF
targets=()
build_dir=""
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --release) config=Release ;;
    --debug) config=Debug ;;
    --sanitize) sanitize=ON ;;
    --tsan) tsan=ON; targets=(concurrency_tests) ;;
    --fuzz) fuzz=ON; config=RelWithDebInfo; targets=(brimlow_fuzzers) ;;
    --build-dir) build_dir="$2"; shift ;;
    --) shift; extra=("$@"); break ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

if [ -z "$build_dir" ]; then
  build_dir="build/$(echo "$config" | tr '[:upper:]' '[:lower:]')"
  [ "$sanitize" = ON ] && build_dir="build/sanitize"
  [ "$tsan" = ON ] && build_dir="build/tsan"
  [ "$fuzz" = ON ] && build_dir="build/fuzz"
fi
if [ "$tsan$fuzz" = ONON ] || { [ "$sanitize" = ON ] && [ "$tsan$fuzz" != OFFOFF ]; }; then
  echo "--sanitize, --tsan and --fuzz exclude each other" >&2; exit 2
fi

# ccache hits across fresh clones only when the build folder's path is not hashed.
export CCACHE_NOHASHDIR=1
export CCACHE_BASEDIR="$PWD"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# clang builds JUCE about twice as fast as g++ here; CC/CXX override it.
export CC="${CC:-$(command -v clang || echo cc)}"
export CXX="${CXX:-$(command -v clang++ || echo c++)}"

# CFLAGS, CXXFLAGS and LDFLAGS from the environment, as CMake takes them on a first configure, but
# given on every configure, so that an existing build folder follows the environment too
# (scripts/package.sh passes Debian's hardening flags this way).
ldflags="${LDFLAGS:-}"
# lld links the JUCE plug-in bundles several times faster than the default linker.
if [[ "$CXX" == *clang* ]] && command -v ld.lld >/dev/null; then
  ldflags="-fuse-ld=lld${ldflags:+ $ldflags}"
fi
flags=(-DCMAKE_C_FLAGS="${CFLAGS:-}" -DCMAKE_CXX_FLAGS="${CXXFLAGS:-}"
       -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
       -DCMAKE_MODULE_LINKER_FLAGS="$ldflags")

cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE="$config" \
  -DBRIMLOW_SANITIZE="$sanitize" -DBRIMLOW_TSAN="$tsan" -DBRIMLOW_FUZZ="$fuzz" \
  "${launcher[@]}" "${flags[@]}" "${extra[@]}"
# The LV2 bundle's manifest is written by a helper that loads the plug-in during the build.
[ "$sanitize" = ON ] && export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$build_dir" -j2 --target "${targets[@]}"
else
  cmake --build "$build_dir" -j2
fi
