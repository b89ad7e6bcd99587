// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the roster tests share: the scratch folder (tests/support/scratch_dir.h) and a small
// source of a few boxers.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace ringwald::roster::testing {

using ScratchDir = ::ringwald::testing::ScratchDir;

// Five middleweights of different styles, by ratings, plus one given by raw tokens.
inline const char* kSmallSource = R"(division = "Middleweight"

[[boxer]]
last = "ANVILLE"
first = "ROSCO"
qualifier = "OHIO"
stem = "TANVILLE"
power = 9
chin = 6
defence = 4
work_rate = [7, 7, 6, 5]
injuries = ["nose", "swelling eye"]

[[boxer]]
last = "BRIGHTWATER"
first = "CALVIN"
stem = "TBRIGHT"
power = 3
defence = 9
hand_speed = 9
scoring = 4
ring_generalship = 9

[[boxer]]
last = "CRAGHOLM"
first = "DUFF"
qualifier = "CORK"
stem = "TCRAG"
chin = 10
cut_resistance = 0
durability = 0
dirtiness = 9

[[boxer]]
last = "DELLAPORTE"
first = "EMIL"
stem = "TDELLA"
chin = 1
power = 7
bad_nights = 3

[[boxer]]
last = "EASTMARK"
first = "FLINT"
qualifier = "LEEDS"
stem = "TEAST"
[boxer.tokens]
class = "K"
foul_class = "C"
ring_order = "M"
tko_rating = 40
activity = [6]
injury_order = "PNX"
offense_flags = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00800C80, 0x00800C80, 0, 0x00800C80, 0, 0]
defense_flags = [0, 0, 0, 0, 0x0800, 0, 0x00800000, 0, 0, 0, 0, 0, 0, 0, 0, 0]
rating = 55
)";

}  // namespace ringwald::roster::testing
