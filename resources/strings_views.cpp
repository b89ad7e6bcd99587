#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

// The Record and Statistics windows: their header strips and title formats.
constexpr StringEntry kStrings[] = {
    {284, " Name\tWin\tLoss\tDraw\tWL Pct.\tKO's\tKO Pct."},
    {285, " Date\tOpponent\tResult\tRecord"},
    {286, " Statistics - %s"},
    {287, " Record - %s"},
    // The help window.
    {2100, "Ringwald Help"},
    {2101, "&Contents"},
    {2102, "&Back"},
    {2103, "&Forward"},
};

}  // namespace

std::span<const StringEntry> ViewsStrings() { return kStrings; }

}  // namespace ringwald::resources
