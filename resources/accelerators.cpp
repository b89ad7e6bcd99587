// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/accelerators.h"

#include "resources/command_ids.h"

namespace ringwald::resources {
namespace {

// This table has no print or copy entry; those come with the child tables.
constexpr Accelerator kFrameKeys[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};

// The child tables differ only in the print command Ctrl+P gives.
constexpr Accelerator kBoutKeys[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintBout},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};
// Ctrl+P is entered as control character 16, P being the 16th letter, so Control is already part
// of the code and the control field stays false. Ctrl+Insert is a virtual key and needs that field
// set.
constexpr Accelerator kStatisticsKeys[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintStats},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};
constexpr Accelerator kRecordKeys[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintRecord},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};

constexpr Accelerator kOddsKeys[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintOdds},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};
constexpr Accelerator kRankingsKeys[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintRankings},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};
constexpr Accelerator kChampionshipsKeys[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintChampionships},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};

}  // namespace

std::span<const Accelerator> FindAcceleratorTable(int id) {
  switch (id) {
    case kAcceleratorsFrame:
      return kFrameKeys;
    case kAcceleratorsBout:
      return kBoutKeys;
    case kAcceleratorsStatistics:
      return kStatisticsKeys;
    case kAcceleratorsRecord:
      return kRecordKeys;
    case kAcceleratorsOdds:
      return kOddsKeys;
    case kAcceleratorsRankings:
      return kRankingsKeys;
    case kAcceleratorsChampionships:
      return kChampionshipsKeys;
    default:
      return {};
  }
}

}  // namespace ringwald::resources
