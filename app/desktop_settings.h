// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop program keeps between runs, in the user's settings file
// ($XDG_CONFIG_HOME/ringwald/ringwald.conf, else ~/.config/ringwald/ringwald.conf): the frame's
// position and size, the printer chosen in Printer Setup, the fight card's last weight class
// and bout length, the league chosen last from the League popup and the leagues opened lately. Read
// when the frame has been made, written when the program ends. A missing, unreadable or damaged
// file, or a value in it that makes no sense, gives the default for that value and never a message.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "records/division.h"
#include "ui/setup_block.h"

namespace ringwald::app {

class Frame;

struct DesktopSettings {
  QByteArray frameGeometry;                   // QWidget::saveGeometry(); empty: default placement
  std::optional<ui::SetupBlock> printer;      // the chosen printer; none: the default printer
  std::optional<records::Division> division;  // 0 to 12
  std::optional<int> rounds;                  // 3, 6, 10, 12 or 15
  std::optional<std::string> league;          // the league chosen last from the League popup
  QStringList recentLeagues;                  // the leagues opened lately, the last first
};

// The league folder the program opens: `option` (--data) when given, else none when
// RINGWALD_DATA names one (OpenLeague reads it), else the league chosen last when its folder
// still holds a league, else none (the user's default league).
std::optional<std::string> LeagueToOpen(const std::optional<std::string>& option,
                                        const DesktopSettings& settings);

// The settings file's path: the user's, unless the session names another (ui::Session()).
QString DesktopSettingsPath();

// The settings in the file, each one checked; whatever is missing or wrong is left unset.
DesktopSettings ReadDesktopSettings();
// Writes all of them (a value that is unset removes its entry). Returns false when the file
// could not be written; the caller has nothing to tell the user then.
bool WriteDesktopSettings(const DesktopSettings& settings);

// The frame's current settings, and putting read settings on a frame (its geometry, printer
// block, weight class and bout length, its chosen and recent leagues).
DesktopSettings SettingsOf(const Frame& frame);
void ApplyDesktopSettings(Frame& frame, const DesktopSettings& settings);

}  // namespace ringwald::app
