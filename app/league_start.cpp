// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/league_start.h"

#include <cstdio>

#include "resources/error_report.h"
#include "resources/string_table.h"
#include "ui/status_line.h"

namespace ringwald::app {
namespace {

// Said after the notes that fit when the rest are only under Show Details.
constexpr std::string_view kMoreUnderDetails =
    "Show Details... lists all %u, each with its reason.";

std::string Counted(std::string_view format, std::size_t count) {
  std::string text(format);
  if (const std::size_t at = text.find("%u"); at != std::string::npos) {
    text.replace(at, 2, std::to_string(count));
  }
  return text;
}

}  // namespace

std::optional<std::string> LeagueOption(const QStringList& arguments) {
  std::optional<std::string> option;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--data")) {
      // A bare --data takes the next argument whatever it looks like, and ++i keeps that value
      // from being read as an option. The last one given wins: "--data a --data=b" yields b.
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

void SaySetAsideBouts(const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  for (const std::string& note : notes) std::fprintf(stderr, "ringwald: %s\n", note.c_str());
  const bool one = notes.size() == 1;
  std::optional<resources::MessageBox> box = resources::ComposeMessage(
      one ? resources::kMsgBoutSetAside : resources::kMsgBoutsSetAside, std::nullopt);
  if (!box) return;
  box->text = Counted(box->text, notes.size());
  std::string all;
  for (const std::string& note : notes) all += (all.empty() ? "" : "\n\n") + note;
  if (all.size() <= resources::kMaxExplanation) {
    box->explanation = all;
  } else {
    // Each note names a file and the reason, often a few hundred characters: the box shows the
    // whole ones that fit and keeps the list for its details, where it scrolls.
    const std::string more = Counted(kMoreUnderDetails, notes.size());
    for (const std::string& note : notes) {
      if (box->explanation.size() + note.size() + 2 + more.size() > resources::kMaxExplanation) {
        break;
      }
      box->explanation += note + "\n\n";
    }
    box->explanation += more;
    box->details = all;
  }
  resources::PresentMessage(*box);
}

void ReportLeagueOpening(Frame& frame, const data::LeagueOpening& league) {
  SaySetAsideBouts(league.setAside);
  ReportLeagueProblem(frame, league);
}

}  // namespace ringwald::app
