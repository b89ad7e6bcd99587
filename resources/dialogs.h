// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog resources of the program as plain tables: caption, style, position and size in
// dialog units, font, and every control with its id, kind, text, position and size. The desktop
// program lays a dialog out from its template (app/dialogs.h); nothing here knows of any toolkit.

#include <cstdint>
#include <span>
#include <string_view>

#include "resources/command_ids.h"

namespace ringwald::resources {

// Dialog resource ids.
inline constexpr int kDialogAbout = 30;
inline constexpr int kDialogRatingSheet = 34;

// Window styles a template may carry.
inline constexpr std::uint32_t kWsPopup = 0x80000000u;
inline constexpr std::uint32_t kWsCaption = 0x00C00000u;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000u;
inline constexpr std::uint32_t kDsModalFrame = 0x00000080u;

enum class ControlKind {
  DefaultPushButton,
  PushButton,
  LeftText,
  CenteredText,
  Icon,           // text names the icon resource
  Edit,           // one line
  MultiLineEdit,  // several lines; Enter still goes to the dialog's default command
  DropDownList,   // a combo box whose list the user picks from, kept sorted
};

struct DialogControl {
  int id;
  ControlKind kind;
  std::string_view text;
  int x, y, width, height;  // dialog units
};

struct DialogTemplate {
  int id;
  std::string_view caption;
  std::uint32_t style;
  int x, y, width, height;  // dialog units; the size is the client area
  int pointSize;
  std::string_view faceName;
  std::span<const DialogControl> controls;  // in tab order
};

// The template of dialog resource `id`, or nullptr when the program has none.
const DialogTemplate* FindDialogTemplate(int id);

// The ids of the rating sheet's 45 small fields, row by row from the top, each row left to right.
std::span<const int> RatingGridIds();

}  // namespace ringwald::resources
