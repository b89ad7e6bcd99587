// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/dialogs.h"

#include <array>

#include "resources/version.h"

namespace ringwald::resources {
namespace {

using K = ControlKind;

constexpr DialogControl kAboutControls[] = {
    {kCmdOk, K::DefaultPushButton, "&Ok", 50, 80, 50, 14},
    {100, K::CenteredText, "Ringwald", 5, 6, 140, 10},
    {101, K::CenteredText, "Boxing simulator and record keeper", 5, 18, 140, 10},
    {102, K::CenteredText, kAboutVersionLine, 5, 30, 140, 10},
    {104, K::CenteredText, kAboutLicenceLine, 5, 42, 140, 10},
    {103, K::Icon, "ApplicationIcon", 67, 58, 16, 16},
};

// clang-format off: one row of the grid per line
constexpr std::array<int, 45> kGridIds = {
    134, 135, 133,  //
    166, 138, 136,  //
    140, 141, 139,  //
    143, 144, 142,  //
    175, 176, 174,  //
    178, 179, 177,  //
    181, 182, 180,  //
    184, 185, 183,  //
    163, 165, 137,  //
    164, 167, 162,  //
    169, 172, 170,  //
    168, 173, 171,  //
    187, 188, 186,  //
    190, 191, 189,  //
    193, 194, 192,
};
// clang-format on

// The grid of small fields stands in three columns; a few of its fields sit a unit or two off
// the column, as the sheet was drawn by hand.
constexpr DialogControl Cell(int index, int x, int y) {
  // The ids do not follow the grid's order, so they are looked up by index, which is row * 3 +
  // column: Cell(25, ...) is row 8, column 1, and gets id 165. Because the table is constexpr, an
  // index past 44 does not compile.
  return {kGridIds[static_cast<std::size_t>(index)], K::Edit, "", x, y, 16, 12};
}

// The order of the rows is the tab order, so each label stands directly before its field and the
// cells run from 0 to 44. Moving a row changes how the user tabs through the sheet even when its
// position stays the same.
constexpr DialogControl kRatingControls[] = {
    {145, K::DropDownList, "", 3, 6, 101, 12},
    {146, K::Edit, "", 3, 20, 163, 12},
    {147, K::Edit, "", 3, 34, 68, 12},
    {150, K::LeftText, "Boxing Rating:", 2, 51, 68, 12},
    {156, K::Edit, "", 102, 51, 61, 12},
    {155, K::LeftText, "TKO Rating", 4, 65, 68, 12},
    {161, K::Edit, "", 102, 66, 61, 12},
    {154, K::LeftText, "Off Power", 6, 81, 68, 12},
    {160, K::Edit, "", 102, 80, 61, 12},
    {153, K::LeftText, "Def Power", 5, 96, 68, 12},
    {159, K::Edit, "", 102, 94, 61, 12},
    {152, K::LeftText, "Off Instructions:", 1, 109, 56, 12},
    {158, K::Edit, "", 60, 109, 104, 12},
    {151, K::LeftText, "Def Instructions", 4, 122, 56, 12},
    {157, K::Edit, "", 59, 123, 105, 12},
    {195, K::LeftText, "Inj Order", 4, 139, 40, 12},
    {196, K::Edit, "", 59, 140, 105, 12},
    // clang-format off: one row of the grid per line
    Cell(0, 169, 2),
    Cell(1, 187, 2),
    Cell(2, 205, 2),
    Cell(3, 170, 17),
    Cell(4, 187, 16),
    Cell(5, 205, 16),
    Cell(6, 169, 30),
    Cell(7, 187, 30),
    Cell(8, 205, 30),
    Cell(9, 169, 44),
    Cell(10, 187, 44),
    Cell(11, 205, 44),
    Cell(12, 169, 60),
    Cell(13, 187, 60),
    Cell(14, 205, 60),
    Cell(15, 169, 74),
    Cell(16, 187, 74),
    Cell(17, 205, 74),
    Cell(18, 169, 88),
    Cell(19, 187, 88),
    Cell(20, 205, 88),
    Cell(21, 169, 102),
    Cell(22, 187, 102),
    Cell(23, 205, 102),
    Cell(24, 170, 117),
    Cell(25, 188, 116),
    Cell(26, 206, 116),
    Cell(27, 168, 131),
    Cell(28, 186, 130),
    Cell(29, 204, 130),
    Cell(30, 170, 145),
    Cell(31, 188, 144),
    Cell(32, 205, 145),
    Cell(33, 168, 158),
    Cell(34, 186, 159),
    Cell(35, 204, 158),
    Cell(36, 169, 172),
    Cell(37, 187, 172),
    Cell(38, 205, 172),
    Cell(39, 169, 186),
    Cell(40, 187, 186),
    Cell(41, 205, 186),
    Cell(42, 169, 200),
    Cell(43, 187, 200),
    Cell(44, 205, 200),
    // clang-format on
    {148, K::MultiLineEdit, "", 222, 2, 62, 225},
    {149, K::MultiLineEdit, "", 286, 1, 62, 225},
    {197, K::PushButton, "Save", 17, 168, 54, 28},
    {kCmdCancel, K::PushButton, "Exit", 87, 168, 55, 29},
};

constexpr DialogTemplate kTemplates[] = {
    {kDialogAbout, "About Ringwald", kWsCaption | kWsSysMenu, 36, 49, 150, 100, 8, "Helv",
     kAboutControls},
    {kDialogRatingSheet, "Rate A boxer", kWsPopup | kWsCaption | kWsSysMenu | kDsModalFrame, 12, 14,
     350, 250, 8, "Helv", kRatingControls},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate& t : kTemplates) {
    // Both ids differ, so the first match is the only one.
    if (t.id == id) return &t;
  }
  return nullptr;
}

std::span<const int> RatingGridIds() { return kGridIds; }

}  // namespace ringwald::resources
