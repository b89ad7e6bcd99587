#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two pictures for the README: cascaded windows (two Statistics windows, a Record window and a
# Bout window, then Window > Cascade) and the first page of a printed Statistics report, printed
# from the program to the PDF printer and rendered from the PDF. The program runs under Xvfb on
# a scratch league in which the heavyweights have fought a seeded season, driven from the
# keyboard as a user would drive it.
#   scripts/screenshot-cascade.sh [BUILD_DIR]
# writes docs/screenshots/cascade.png and docs/screenshots/statistics-printed.png.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${RINGWALD_BUILD_DIR:-$here/build}}
out=$here/docs/screenshots
bin=$build/bin

source "$here/scripts/xvfb-session.sh"
require_tools Xvfb xdotool import pdftoppm
require_built bin/ringwald bin/ringwald-cli share/ringwald/roster/HEAVY/HEAVY.DAT

seed_season_league

start_xvfb 1024x720

# No printer queue: the default printer is the PDF printer, which asks for its file.
TZ=UTC LC_ALL=C QT_QPA_PLATFORM=xcb "$bin/ringwald" >"$work/ringwald.log" 2>&1 &
program_pid=$!
frame=$(xdotool search --sync --limit 1 --name '^ Ringwald - ')
xdotool windowsize "$frame" 1000 700 windowmove "$frame" 0 0 windowfocus --sync "$frame"
sleep 1

mkdir -p "$out"

# The Heavyweight and Cruiserweight statistics from the File menu; F6 back to the fight card's
# first boxer list, a boxer and Alt+R for his Record; F6, Tab to the second list, another boxer
# and Enter for a bout; then Window > Cascade.
press alt+f s h
press alt+f s c
press F6 Down Down Down
press alt+r
press F6 Down Tab Down Down Down Down Down
press Return
sleep 1
press alt+w c
sleep 0.6
import -window "$frame" "$out/cascade.png"
echo "wrote docs/screenshots/cascade.png"

# The Heavyweight statistics again (it is activated, not opened twice), sorted by wins, printed
# with Ctrl+P into a file named in the PDF printer's file dialog.
press alt+f s h
press alt+s s w
press ctrl+p
sleep 1
xdotool type --delay 20 "$work/statistics.pdf"
press Return
for _ in $(seq 1 50); do [ -s "$work/statistics.pdf" ] && break; sleep 0.2; done
[ -s "$work/statistics.pdf" ] || { echo "screenshot-cascade: nothing was printed" >&2; exit 1; }
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/statistics.pdf" "$out/statistics-printed"
echo "wrote docs/screenshots/statistics-printed.png"
