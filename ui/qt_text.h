// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text of the string table and of the division files as Qt text. The string table is UTF-8;
// boxer names and narration are kept byte for byte (Latin-1), so that a shown name reads back
// into its key.

#include <QString>
#include <string_view>

#include "resources/string_table.h"

namespace ringwald::ui {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString FromLatin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The text of string `id`; empty when the table has no such id.
inline QString LoadText(int id) { return FromUtf8(resources::LoadString(id)); }

}  // namespace ringwald::ui
