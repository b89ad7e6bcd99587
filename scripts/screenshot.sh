#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the desktop program on a private X server, fights one 15-round bout from the keyboard
# and saves a screenshot of the screen. Reports how long the frame and the Bout window took.
#   scripts/screenshot.sh [build-dir] [output.png]
# The program runs on a scratch league of its own (seeded from the build's shipped roster), so
# the bout it fights is posted to nobody's league.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${RINGWALD_BUILD_DIR:-$here/build}}
output=${2:-$here/docs/images/ringwald.png}
screen_size=${RINGWALD_SCREEN:-1024x768}

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done
[ -x "$build/bin/ringwald" ] || { echo "screenshot: no $build/bin/ringwald; build first" >&2; exit 1; }

source "$here/scripts/xvfb-session.sh"

export RINGWALD_DATA=$work/league

start_xvfb "$screen_size"

start_ns=$(date +%s%N)
RINGWALD_TIMING=1 QT_QPA_PLATFORM=xcb "$build/bin/ringwald" 2>"$work/ringwald.log" &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name "Ringwald" | head -n 1)
mapped_ns=$(date +%s%N)

# No window manager: a click on the empty right end of the bar gives the frame the keyboard
# without moving the focus out of the first boxer list.
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + WIDTH - 20)) $((Y + 40)) click 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
# The focus is in the first boxer list: a boxer, Tab, the second boxer, Tab to the weight
# classes, Tab to the lengths, "15 Rounds", Enter.
xdotool key --delay 80 Down Tab Down Down Down Tab Tab Down Down Return
for _ in $(seq 1 100); do
  grep -q "bout window shown" "$work/ringwald.log" && break
  sleep 0.1
done
sleep 0.5
mkdir -p "$(dirname "$output")"
import -window root "$output"

echo "screenshot: saved $output"
echo "screenshot: window found $(( (mapped_ns - start_ns) / 1000000 )) ms after the start (xdotool looks twice a second)"
grep '^ringwald:' "$work/ringwald.log" | sed 's/^/screenshot: /' || true
