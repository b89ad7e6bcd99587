// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/league_choice.h"

#include <QDir>
#include <filesystem>
#include <system_error>

#include "app/app_strings.h"
#include "app/desktop_settings.h"
#include "app/frame.h"
#include "app/league_start.h"
#include "app/wait_cursor.h"
#include "data/league_folder.h"
#include "resources/command_ids.h"
#include "ui/qt_text.h"
#include "ui/status_line.h"

namespace ringwald::app {
namespace {

namespace fs = std::filesystem;

// The folder as one path for every way of naming it: absolute, without "." and "..", without a
// trailing '/'.
std::string PlainFolder(const std::string& folder) {
  std::error_code ec;
  fs::path path = fs::absolute(folder, ec);
  if (ec) path = folder;
  std::string plain = path.lexically_normal().string();
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  return plain;
}

// Two names of one folder (links followed as far as they exist).
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  const fs::path first = fs::weakly_canonical(a, ec);
  if (ec) return PlainFolder(a) == PlainFolder(b);
  const fs::path second = fs::weakly_canonical(b, ec);
  if (ec) return PlainFolder(a) == PlainFolder(b);
  return PlainFolder(first.string()) == PlainFolder(second.string());
}

// The folder chooser and the questions are windows of their own: when they are gone the frame
// takes the keyboard again, so that the next key acts in it (without a window manager to hand it
// back, nothing else would).
class FrameActiveAfter {
 public:
  explicit FrameActiveAfter(Frame& frame) : m_frame(frame) {}
  ~FrameActiveAfter() { m_frame.activateWindow(); }
  FrameActiveAfter(const FrameActiveAfter&) = delete;
  FrameActiveAfter& operator=(const FrameActiveAfter&) = delete;

 private:
  Frame& m_frame;
};

bool Ask(Frame& frame, int captionId, int questionId, const std::string& folder) {
  if (!Hooks().askLeague) return false;
  QString question = ui::LoadText(questionId);
  question.replace(QLatin1String("%s"), LeagueDisplayName(folder));
  return Hooks().askLeague(&frame, ui::LoadText(captionId), question);
}

}  // namespace

QString LeagueDisplayName(const std::string& folder) {
  const QString path = QString::fromStdString(folder);
  const QString home = QDir::homePath();
  if (home.size() > 1 && (path == home || path.startsWith(home + QLatin1Char('/')))) {
    return QLatin1Char('~') + path.mid(home.size());
  }
  return path;
}

QStringList WithRecentLeague(QStringList recent, const QString& folder) {
  recent.removeAll(folder);
  recent.prepend(folder);
  while (recent.size() > resources::kRecentLeagues) recent.removeLast();
  return recent;
}

void ChooseLeague(Frame& frame, LeagueRequest request) {
  if (!Hooks().chooseLeagueFolder) return;
  const FrameActiveAfter active(frame);
  const int caption = request == LeagueRequest::Open ? kStrOpenLeagueCaption : kStrNewLeagueCaption;
  // Leagues are mostly kept side by side: the chooser starts in the folder that holds this one.
  const std::string start = fs::path(frame.league().folder()).parent_path().string();
  const std::optional<std::string> folder = Hooks().chooseLeagueFolder(
      &frame, ui::LoadText(caption), start, request == LeagueRequest::New);
  if (!folder || folder->empty()) return;
  (void)OpenLeagueFolder(frame, *folder, request);
}

bool OpenLeagueFolder(Frame& frame, const std::string& folder, LeagueRequest request) {
  const FrameActiveAfter active(frame);
  const std::string target = PlainFolder(folder);
  // The open league chosen again changes nothing; one that could not be opened is tried again.
  if (SameFolder(target, frame.league().folder()) && data::HoldsLeague(frame.league().folder())) {
    ui::ShowHintFor(kStrLeagueOpenAlready, LeagueDisplayName(frame.league().folder()));
    return true;
  }
  const bool holdsLeague = data::HoldsLeague(target);
  if (request == LeagueRequest::Open && !holdsLeague &&
      !Ask(frame, kStrOpenLeagueCaption, kStrNoLeagueQuestion, target)) {
    return false;
  }
  if (request == LeagueRequest::New && holdsLeague &&
      !Ask(frame, kStrNewLeagueCaption, kStrLeagueThereQuestion, target)) {
    return false;
  }
  data::LeagueOpening opening;
  {
    WaitCursor wait;
    opening = data::OpenLeague(target, true);
  }
  if (!opening.readable() || !opening.league) {
    // Nothing was replaced: the open league keeps its windows.
    ReportLeagueOpening(frame, opening);
    return false;
  }
  frame.replaceLeague(std::move(*opening.league));
  frame.setChosenLeague(frame.league().folder());
  // Kept at once, not only when the program ends: a run ended by a signal or a crash still
  // comes back to this league with the list of recent ones.
  (void)WriteDesktopSettings(SettingsOf(frame));
  // Said as at the program's start, over the league's own windows: bouts it had to set aside.
  SaySetAsideBouts(opening.setAside);
  if (opening.problem != data::LeagueProblem::None) {
    ReportLeagueProblem(frame, opening);
  } else {
    ui::ShowHintFor(opening.seeded ? kStrLeagueMade : kStrLeagueOpened,
                    LeagueDisplayName(frame.league().folder()));
  }
  return true;
}

}  // namespace ringwald::app
