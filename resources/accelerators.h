// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The accelerator tables: 70 while no child is active, 71, 73 and 74 for the Bout, Statistics and
// Record windows. An entry is a virtual key (F1, F12, Insert), with or without Control, or a
// character code (16 is Ctrl+P), and the command it gives.

#include <span>

namespace ringwald::resources {

inline constexpr int kAcceleratorsFrame = 70;
inline constexpr int kAcceleratorsBout = 71;
inline constexpr int kAcceleratorsStatistics = 73;
inline constexpr int kAcceleratorsRecord = 74;
// The Odds and Rankings windows: as the other child tables, with their own print command.
inline constexpr int kAcceleratorsOdds = 75;
inline constexpr int kAcceleratorsRankings = 76;
inline constexpr int kAcceleratorsChampionships = 77;

inline constexpr int kVkInsert = 0x2D;
inline constexpr int kVkF1 = 0x70;
inline constexpr int kVkF12 = 0x7B;
inline constexpr int kCharCtrlP = 16;

enum class AcceleratorType { VirtualKey, Character };

struct Accelerator {
  AcceleratorType type;
  int key;       // virtual key code, or character code
  bool control;  // virtual keys only: Control held
  int command;
};

// The entries of table `id`; empty when the program has no such table.
std::span<const Accelerator> FindAcceleratorTable(int id);

}  // namespace ringwald::resources
