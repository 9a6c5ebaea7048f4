#!/usr/bin/env bash
# Sets up the machine, builds the benchmarks (Release, in build-bench/), makes
# the sample course once, and runs every benchmark on a display of its own:
# a private Xvfb of 800 x 600 (the course's design desktop), or Qt's offscreen
# platform where there is no Xvfb. Prints the figures; asserts nothing.
# Arguments are passed to bench_course (say --runs 15).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIROVAL_BENCH_BUILD:-$here/build-bench}"

bash "$here/tools/setup.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIROVAL_TESTS=OFF >/dev/null
benches=()
for src in "$here"/bench/bench_*.cpp; do
  benches+=("$(basename "$src" .cpp)")
done
cmake --build "$build" --target "${benches[@]}"
python3 "$here/tools/make_sample_course.py" "$build/curso"

unset WAYLAND_DISPLAY
if command -v Xvfb >/dev/null; then
  xdir="$(mktemp -d)"
  # Xvfb picks a free display number and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$xdir/display" 2>"$xdir/xvfb.log" &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$xdir"' EXIT
  for _ in $(seq 200); do
    [ -s "$xdir/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$xdir/xvfb.log" >&2; exit 1; }
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$xdir/display")" QT_QPA_PLATFORM=xcb
  echo "bench: Xvfb $DISPLAY, screen 800x600x24, Qt platform xcb"
else
  unset DISPLAY
  export QT_QPA_PLATFORM=offscreen
  echo "bench: no Xvfb; Qt offscreen platform, mpv without a video output"
fi

cd "$build/curso"
for bench in "${benches[@]}"; do
  echo
  echo "== $bench"
  case "$bench" in
    bench_course) "$build/bench/$bench" --course "$build/curso" --log "$build/$bench.log" "$@" ;;
    *) "$build/bench/$bench" ;;
  esac
done
