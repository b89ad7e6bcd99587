// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/league_start.h"

#include "resources/error_report.h"
#include "resources/string_table.h"
#include "ui/status_line.h"

namespace ringwald::app {

std::optional<std::string> LeagueOption(const QStringList& arguments) {
  std::optional<std::string> option;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--data")) {
      option = i + 1 < arguments.size() ? arguments[++i].toStdString() : std::string();
    } else if (argument.startsWith(QStringLiteral("--data="))) {
      option = argument.mid(7).toStdString();
    }
  }
  return option;
}

std::optional<QString> UnknownArgument(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--data")) {
      ++i;  // its value, whatever it looks like
    } else if (!argument.startsWith(QStringLiteral("--data=")) &&
               argument != QStringLiteral("--help") && argument != QStringLiteral("-h") &&
               argument != QStringLiteral("--version")) {
      return argument;
    }
  }
  return std::nullopt;
}

void ReportLeagueProblem(Frame& frame, const data::LeagueOpening& league) {
  if (league.problem == data::LeagueProblem::None) return;
  if (frame.statusLine()) {
    frame.statusLine()->showText(QString::fromStdString(
        std::string(resources::LoadString(resources::kMsgLeagueFolder)) + ": " + league.folder));
  }
  resources::ShowMessage(resources::kMsgLeagueFolder, std::nullopt, league.message);
}

}  // namespace ringwald::app
