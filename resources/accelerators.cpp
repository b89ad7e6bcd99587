#include "resources/accelerators.h"

#include "resources/command_ids.h"

namespace ringwald::resources {
namespace {

constexpr Accelerator kTable70[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};

// The child tables differ only in the print command Ctrl+P gives.
constexpr Accelerator kTable71[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintBout},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};
constexpr Accelerator kTable73[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintStats},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};
constexpr Accelerator kTable74[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintRecord},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};

constexpr Accelerator kTable75[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintOdds},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};
constexpr Accelerator kTable76[] = {
    {AcceleratorType::VirtualKey, kVkF1, false, kCmdHelpIndex},
    {AcceleratorType::Character, kCharCtrlP, false, kCmdPrintRankings},
    {AcceleratorType::VirtualKey, kVkInsert, true, kCmdCopy},
    {AcceleratorType::VirtualKey, kVkF12, false, kCmdRatingSheet},
};

}  // namespace

std::span<const Accelerator> FindAcceleratorTable(int id) {
  switch (id) {
    case kAcceleratorsFrame:
      return kTable70;
    case kAcceleratorsBout:
      return kTable71;
    case kAcceleratorsStatistics:
      return kTable73;
    case kAcceleratorsRecord:
      return kTable74;
    case kAcceleratorsOdds:
      return kTable75;
    case kAcceleratorsRankings:
      return kTable76;
    default:
      return {};
  }
}

}  // namespace ringwald::resources
