#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two pictures for the README of the program on a 1024x768 screen, where the frame opens at the
# size it chooses for itself: the Heavyweight statistics with every column in view, then the
# statistics and the Rankings window tiled side by side, each scrolling sideways to its last
# column. The program runs under Xvfb on a scratch league in which the heavyweights have fought
# a seeded season, driven from the keyboard as a user would drive it.
#   scripts/screenshot-small-screen.sh [BUILD_DIR]
# writes docs/screenshots/small-screen-statistics.png and small-screen-tiled.png.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${RINGWALD_BUILD_DIR:-$here/build}}
out=$here/docs/screenshots
bin=$build/bin

source "$here/scripts/xvfb-session.sh"
require_tools Xvfb xdotool import
require_built bin/ringwald bin/ringwald-cli share/ringwald/roster/HEAVY/HEAVY.DAT

seed_season_league

start_xvfb 1024x768

TZ=UTC QT_QPA_PLATFORM=xcb "$bin/ringwald" >/dev/null 2>&1 &
program_pid=$!
frame=$(xdotool search --sync --limit 1 --name '^ Ringwald - ')
# The frame keeps the place and size it chose; it is only given the keyboard.
xdotool windowfocus --sync "$frame"
sleep 1

mkdir -p "$out"

# File > Statistics > Heavyweight: the window fills the MDI area, every column in view.
press alt+f s h
shot small-screen-statistics.png

# League > Rankings of the heavyweights, then Window > Tile Horizontally: the two side by side,
# each with a scroll bar along its bottom that reaches its last column.
press alt+l r
press alt+w h
shot small-screen-tiled.png
