// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixtures of the desktop program's tests: a temporary league with small division
// files of boxers who can fight, a stand-in MDI child of any kind, a resource probe that reports
// what a test wants, and a shown frame.

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/resource_probe.h"
#include "data/league.h"
#include "records/boxer_record.h"
#include "tests/support/session_scope.h"
#include "ui/mdi_child.h"

class QMdiSubWindow;

namespace ringwald::ui {
class TextPane;
}

namespace ringwald::testing {

struct CardBoxer {
  std::string last;
  std::string first;
  std::string qualifier;
  std::string historyStem;
};

// A boxer record with a complete, plain profile: every bout between two of them goes the
// distance or ends by a stoppage, as bouts do.
records::BoxerRecord CardRecord(const CardBoxer& boxer);
records::BoxerKey CardKey(const CardBoxer& boxer);

// A league over a temporary directory for the fixture's lifetime.
class AppProgramDirectory {
 public:
  AppProgramDirectory();
  ~AppProgramDirectory();
  AppProgramDirectory(const AppProgramDirectory&) = delete;
  AppProgramDirectory& operator=(const AppProgramDirectory&) = delete;

  std::string path() const;
  data::League& league() { return m_league; }
  // Writes the division's boxer and ratings files (career figures all zero).
  bool writeDivision(int division, const std::vector<CardBoxer>& boxers);

 private:
  QTemporaryDir m_dir;
  data::League m_league{m_dir.path().toStdString()};
};

// Four heavyweights, in an order that is not alphabetical.
std::vector<CardBoxer> Heavyweights();

// Leaves bout `number` of the league's log as a crash would have cut it short, with his ratings
// line of its first boxer a line that fits neither side of it (a 7-0-0 record): the next opening,
// posting or undo of the league can neither finish nor roll it back, and sets it aside. False
// when the bout is not in the log or a file could not be written.
bool PlantBoutToSetAside(const data::League& league, std::uint32_t number);

// A child of any kind with a pane, for the MDI bookkeeping: it counts its refreshes.
class StandInChild : public ui::MdiChild {
  Q_OBJECT
 public:
  StandInChild(ui::ChildKind kind, int division, const records::BoxerKey& first,
               const records::BoxerKey& second = {});
  ui::TextPane* pane() const override { return m_pane; }
  bool refresh() override;

  int refreshes = 0;
  bool refreshResult = true;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ui::TextPane* m_pane;
};

// Puts a stand-in child into the frame's MDI area through CreateChild's path for Statistics
// windows (the hook returns it), so it is bookkept as a real child. Returns its subwindow.
QMdiSubWindow* AddStandIn(StandInChild* child);

// Reports a fixed free space for both heaps; nullopt is "no heap".
class FixedProbe final : public app::ResourceProbe {
 public:
  explicit FixedProbe(std::optional<std::uint64_t> free) : m_free(free) {
    m_previous = app::SetResourceProbe(this);
  }
  ~FixedProbe() override { app::SetResourceProbe(m_previous); }
  std::optional<std::uint64_t> freeSpace(app::Heap) override { return m_free; }

 private:
  std::optional<std::uint64_t> m_free;
  app::ResourceProbe* m_previous = nullptr;
};

// A frame over the folder of `league`, shown and active. The hooks are cleared first, so no printer
// or view library is involved unless the test sets a hook or calls app::InstallWindowHooks().
std::unique_ptr<app::Frame> MakeShownFrame(data::League& league);

// Lets deferred deletions (closed windows) happen.
void FlushDeletes();

// One case of the desktop program: a scratch league (write its divisions before showing the
// frame), the frame's hooks cleared, and the session (ui::Session()) and pane-overflow flag at the
// program's defaults. When it ends the frame is closed and its windows deleted, the hooks cleared,
// the session and the flag put back and the league removed, whatever the case changed.
class DesktopTestSession {
 public:
  DesktopTestSession();
  ~DesktopTestSession();
  DesktopTestSession(const DesktopTestSession&) = delete;
  DesktopTestSession& operator=(const DesktopTestSession&) = delete;

  AppProgramDirectory& league() { return m_league; }
  // A frame over the session's league (or `league`), shown and active, in place of the one before
  // (MakeShownFrame: the hooks are cleared again).
  app::Frame& showFrame();
  app::Frame& showFrame(data::League& league);
  // The frame shown, nullptr before showFrame and after closeFrame.
  app::Frame* frame() const { return m_frame.get(); }
  void closeFrame();

 private:
  SessionScope m_scope;
  AppProgramDirectory m_league;
  QTemporaryDir m_config;  // the settings file the frame writes, never the user's own
  std::unique_ptr<app::Frame> m_frame;
};

}  // namespace ringwald::testing
