#!/usr/bin/env bash
# Measures the processor time Zandrel uses while it sits idle in its main menu. Starts the
# real program under Xvfb in a scratch folder, lets it reach the menu, reads its user and
# system time from /proc/<pid>/stat over the measuring window and prints the percentage of
# one processor it used. The program is stopped afterwards; nothing outside the scratch
# folder is touched.
#
#   tools/measure_idle_cpu.sh [path/to/zandrel [seconds [program options...]]]
#
# Defaults: build/dev/zandrel, 10 seconds, option "notitle" ("--" alone for no option, so
# the title screen comes first: give it ZANDREL_SETTLE_SECONDS=5). ZANDREL_SETTLE_SECONDS (3)
# is how long the program gets to open its window and draw the menu before measuring.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=$(realpath "${1:-$top/build/dev/zandrel}")
seconds=${2:-10}
if (($# > 2)) && [[ "$3" == "--" ]]; then
  options=()
elif (($# > 2)); then
  options=("${@:3}")
else
  options=(notitle)
fi
settle=${ZANDREL_SETTLE_SECONDS:-3}

if [[ ! -x "$binary" ]]; then
  echo "no program at $binary (build the zandrel target first)" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || {
  echo "xvfb-run is missing (Debian package xvfb)" >&2
  exit 1
}

workdir=$(mktemp -d)
pidfile="$workdir/zandrel.pid"
picture="$(dirname "$binary")/grafx/disk.ima"
mkdir -p "$workdir/data" "$workdir/grafx"
[[ -f "$picture" ]] && cp "$picture" "$workdir/grafx/"

# The inner shell writes its own pid and then becomes the program, so the pid is Zandrel's.
# shellcheck disable=SC2016
(
  cd "$workdir"
  exec xvfb-run -a -s "-screen 0 1920x1080x24" \
    sh -c 'echo $$ > "$0"; exec "$@"' "$pidfile" "$binary" "${options[@]}"
) >"$workdir/output.log" 2>&1 </dev/null &
runner=$!

stop() {
  if [[ -n "${pid:-}" ]] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true  # a close request: the program asks to save
    sleep 1
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$runner" 2>/dev/null || true
  rm -rf "$workdir"
}
trap stop EXIT

for _ in $(seq 100); do
  [[ -s "$pidfile" ]] && break
  sleep 0.1
done
pid=$(cat "$pidfile" 2>/dev/null || true)
if [[ -z "$pid" ]]; then
  echo "the program did not start; its output:" >&2
  cat "$workdir/output.log" >&2
  exit 1
fi

sleep "$settle"
alive() {
  kill -0 "$pid" 2>/dev/null
}
if ! alive; then
  echo "the program ended before the measurement; its output:" >&2
  cat "$workdir/output.log" >&2
  exit 1
fi

# utime and stime are fields 14 and 15; the name in field 2 may hold spaces, so count from
# the last ')'.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$pid/stat")
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo $((${12} + ${13}))
}

ticks_per_second=$(getconf CLK_TCK)
start_ticks=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(cpu_ticks)
end_ns=$(date +%s%N)
alive || {
  echo "the program ended during the measurement" >&2
  exit 1
}

awk -v ticks=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" \
  -v ns=$((end_ns - start_ns)) \
  'BEGIN { printf "idle CPU: %.2f%% of one processor (%d ticks at %d Hz in %.1f s)\n",
           100 * ticks / hz / (ns / 1e9), ticks, hz, ns / 1e9 }'
