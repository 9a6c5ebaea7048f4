#!/usr/bin/env bash
# Sets up the machine, builds the course and the bundled sample course (made
# once, then reused), and starts the course in the sample course's folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIROVAL_BUILD:-$here/build}"

bash "$here/tools/setup.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quiroval
python3 "$here/tools/make_sample_course.py" "$build/curso"
cd "$build/curso"
exec "$build/quiroval"
