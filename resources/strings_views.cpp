#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

// The Record and Statistics windows: their header strips and title formats.
constexpr StringEntry kStrings[] = {
    {284, " Name\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct."},
    {285, " Date\tOpponent\tResult\tRecord"},
    {286, " Statistics - %s"},
    {287, " Record - %s"},
};

}  // namespace

std::span<const StringEntry> ViewsStrings() { return kStrings; }

}  // namespace ringwald::resources
