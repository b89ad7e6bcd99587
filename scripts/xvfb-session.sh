# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the screenshot scripts: a scratch folder ($work), a private X server and the
# clean-up of both and of the program ($program_pid) when the script ends.
#   require_tools TOOL...      stops the script when a tool is not installed
#   require_built FILE...      stops it when a file is missing from the build folder ($build)
#   seed_season_league         a scratch league ($RINGWALD_DATA) whose heavyweights have fought a
#                              seeded 10-round season
#   start_xvfb WIDTHxHEIGHT    starts Xvfb on a free display and exports DISPLAY
#   press KEY...               types the keys, then waits $press_pause seconds (0.5)
#   shot FILE [WINDOW]         writes docs/screenshots/FILE of the window (the whole screen)

work=$(mktemp -d)
# The program keeps its settings (frame size, printer, last weight class) in the user's settings
# folder; here it reads and writes a scratch one, so every picture starts from the defaults.
export XDG_CONFIG_HOME=$work/config
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

script_name=$(basename "$0" .sh)

require_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$script_name: $tool is missing" >&2; exit 1; }
  done
}

require_built() {
  for file in "$@"; do
    [ -e "$build/$file" ] || { echo "$script_name: $build/$file is missing; build first" >&2; exit 1; }
  done
}

seed_season_league() {
  # A league of its own, so that the bouts fought here touch no one's data.
  export RINGWALD_DATA=$work/league
  TZ=UTC "$build/bin/ringwald-cli" season --division 0 --rounds 10 --seed 1 --start 1991-01-05 \
    >/dev/null
}

press() {
  xdotool key --clearmodifiers "$@"
  sleep "${press_pause:-0.5}"
}

shot() {
  sleep 0.6
  import -window "${2:-root}" "$out/$1"
  echo "wrote docs/screenshots/$1"
}

start_xvfb() {
  # The X server picks a display number nobody uses and writes it to the file.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "$(basename "$0"): the X server did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/display")"
  for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}
