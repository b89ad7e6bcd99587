// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

// The texts of the error boxes: caption, the message table and the internal-error detail.
constexpr StringEntry kStrings[] = {
    {265, "Ringwald Error"},
    {266, ""},
    {324, "Btrieve Error"},
    {325, "The league folder cannot be used"},
    {329, "Edit control is out of buffer space.  Try closing some windows"},
    {332, " File: %s  Line: %d"},
    {348, "Insufficient heap available to create object. Try closing some windows"},
    {361, "General Printing Error"},
    {362, "Not enough disk space available for spooling"},
    {363, "Not enough memory available for spooling"},
    {434, "Too many Ringwald child windows are open."},
    {2320, "A bout of the league is set aside: the league is used without it"},
    {2321, "%u bouts of the league are set aside: the league is used without them"},
};

}  // namespace

std::span<const StringEntry> ReportStrings() { return kStrings; }

}  // namespace ringwald::resources
