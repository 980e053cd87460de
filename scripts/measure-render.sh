#!/usr/bin/env bash
# Whole-process figures of brimlow-render (start, plug-in load, render, file I/O, exit) on a 30 s
# 48 kHz guitar file (the demo riff, tiled) at the default settings, mono and stereo, and on a
# 10 ms file (the fixed cost). With Debian's lv2file and guitarix-lv2 installed, the same files go
# through the gxts9 overdrive model in lv2file in the same run, and the ratio is printed.
# Then 60 s of digital silence against 60 s of the riff, 16-bit 48 kHz stereo, run in turn: what
# a silent render costs against a played one (wall medians; CPU as hyperfine's mean user + system).
#   scripts/measure-render.sh [--runs N] [BUILD_DIR]     (default: 7 runs, build/release)
# Needs hyperfine and python3. Run it on a quiet machine: the figures are wall-clock medians.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=7
build=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift ;;
    *) build="$1" ;;
  esac
  shift
done

tool="$build/tools/render/brimlow-render"
bundle="$(find "$build/src" -maxdepth 4 -type d -name 'The Brimlow.vst3' | head -1)"
[ -x "$tool" ] && [ -n "$bundle" ] || { echo "no brimlow-render or VST3 bundle in $build (scripts/build.sh --release)" >&2; exit 2; }
for c in hyperfine python3; do
  command -v "$c" >/dev/null || { echo "measure-render: $c is needed (apt-get install $c)" >&2; exit 2; }
done
peer_uri='http://guitarix.sourceforge.net/plugins/gxts9#ts9sim'
peer=0
command -v lv2file >/dev/null && { lv2file -l 2>/dev/null || true; } | grep -F "$peer_uri" >/dev/null && peer=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

"$tool" --save-demo "$work/demo.wav" >/dev/null
"$tool" --bits 16 --save-demo "$work/demo16.wav" >/dev/null
python3 - "$work" <<'EOF'
import sys, wave
work = sys.argv[1]
def write(demo, name, channels, seconds, silent=False):
    with wave.open(f"{work}/{demo}") as r:
        params, frames = r.getparams(), r.readframes(r.getnframes())
    rate, width = params.framerate, params.sampwidth
    mono = (frames * (int(seconds * rate * width) // len(frames) + 1))[: int(seconds * rate) * width]
    if channels == 2:
        data = b"".join(mono[i:i + width] * 2 for i in range(0, len(mono), width))
    else:
        data = mono
    with wave.open(f"{work}/{name}", "wb") as w:
        w.setnchannels(channels); w.setsampwidth(width); w.setframerate(rate)
        w.writeframes(bytes(len(data)) if silent else data)
write("demo.wav", "guitar30.wav", 1, 30.0)
write("demo.wav", "guitar30-stereo.wav", 2, 30.0)
write("demo.wav", "guitar10ms.wav", 1, 0.01)
write("demo16.wav", "guitar60-16.wav", 2, 60.0)
write("demo16.wav", "silence60-16.wav", 2, 60.0, silent=True)
EOF

echo "brimlow-render: $tool; plug-in: $bundle"
echo "files: 30 s and 10 ms of the demo riff at 48 kHz, 24 bit; median of $runs runs (hyperfine -N, 1 warm-up)"
[ $peer = 1 ] || echo "peer: lv2file with guitarix-lv2 is not installed (apt-get install lv2file guitarix-lv2); ours only"

for f in guitar10ms guitar30 guitar30-stereo; do
  commands=(-n ours "$tool --plugin '$bundle' -o $work/ours.wav $work/$f.wav")
  [ $peer = 1 ] && commands+=(-n gxts9 "lv2file -i $work/$f.wav -o $work/peer.wav $peer_uri")
  hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/$f.json" "${commands[@]}" >/dev/null 2>&1
  python3 - "$work/$f.json" "$f" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
line = sys.argv[2] + ":"
for name, r in results.items():
    line += f"  {name} {r['median'] * 1000:.1f} ms (user {r['user'] * 1000:.1f}, system {r['system'] * 1000:.1f})"
if "gxts9" in results:
    line += f"  ratio {results['ours']['median'] / results['gxts9']['median']:.2f}"
print(line)
EOF
done

hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/silence.json" \
  -n silence "$tool --plugin '$bundle' -o $work/silence-out.wav $work/silence60-16.wav" \
  -n guitar "$tool --plugin '$bundle' -o $work/guitar-out.wav $work/guitar60-16.wav" >/dev/null 2>&1
python3 - "$work/silence.json" <<'EOF'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
s, g = r["silence"], r["guitar"]
cpu = lambda x: x["user"] + x["system"]
print(f"60 s stereo 16-bit: silence {s['median'] * 1000:.1f} ms (cpu {cpu(s) * 1000:.1f}), "
      f"guitar {g['median'] * 1000:.1f} ms (cpu {cpu(g) * 1000:.1f}); "
      f"silence / guitar: wall {s['median'] / g['median']:.2f}, cpu {cpu(s) / cpu(g):.2f}")
EOF

echo "/usr/bin/time -v, 30 s mono:"
/usr/bin/time -v "$tool" --plugin "$bundle" -o "$work/ours.wav" "$work/guitar30.wav" 2>&1 >/dev/null \
  | grep -E "Elapsed|Maximum resident|context switches" | sed 's/^\s*/  ours:  /'
if [ $peer = 1 ]; then
  /usr/bin/time -v lv2file -i "$work/guitar30.wav" -o "$work/peer.wav" "$peer_uri" 2>&1 >/dev/null \
    | grep -E "Elapsed|Maximum resident|context switches" | sed 's/^\s*/  gxts9: /'
fi
