#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of a Record, a Statistics, a Rankings and an Odds window for the README. The
# program runs under Xvfb on a scratch league (seeded from the build's shipped roster) in which
# the heavyweights have fought a seeded season, and is driven from the keyboard as a user would
# drive it.
#   scripts/screenshot-views.sh [BUILD_DIR]
# writes docs/screenshots/record-window.png, statistics-window.png, rankings-window.png and
# odds-window.png.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${RINGWALD_BUILD_DIR:-$here/build}}
out=$here/docs/screenshots
bin=$build/bin

source "$here/scripts/xvfb-session.sh"
require_tools Xvfb xdotool import
require_built bin/ringwald bin/ringwald-cli share/ringwald/help/index.html \
  share/ringwald/roster/HEAVY/HEAVY.DAT

seed_season_league

start_xvfb 1024x720

TZ=UTC QT_QPA_PLATFORM=xcb "$bin/ringwald" >/dev/null 2>&1 &
program_pid=$!
frame=$(xdotool search --sync --limit 1 --name '^ Ringwald - ')
xdotool windowsize "$frame" 1000 700 windowmove "$frame" 0 0 windowfocus --sync "$frame"
sleep 1

press_pause=0.4
mkdir -p "$out"

# The fight card has the focus at start, in the first boxer list, with no boxer chosen yet. Move
# to its third boxer (alphabetically) and press Alt+R for his Record window.
press Down Down Down
press alt+r
shot record-window.png "$frame"

# Escape closes the Record window (the frame's own menu comes back); then File > Statistics >
# Heavyweight, and Statistics > Sort > By Wins.
press Escape
press alt+f s h
press alt+s s w
shot statistics-window.png "$frame"

# League > Rankings of the heavyweights, opened on the leader; two lines down charts the third
# boxer's rating after each bout.
press alt+l r
press Down Down
shot rankings-window.png "$frame"

# Both list windows closed, the focus is back in the fight card's first list (the third boxer);
# Tab to the second list, choose its first boxer, then League > Odds... for the pair.
press Escape
press Escape
press Tab
press Down
press alt+l o
sleep 1
shot odds-window.png "$frame"
