# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the screenshot scripts: a scratch folder ($work), a private X server and the
# clean-up of both and of the program ($program_pid) when the script ends.
#   start_xvfb WIDTHxHEIGHT    starts Xvfb on a free display and exports DISPLAY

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

start_xvfb() {
  # The X server picks a display number nobody uses and writes it to the file.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "$(basename "$0"): the X server did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/display")"
  for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}
