// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QtTest>
#include <cstdio>
#include <cstring>

#include "app/app_strings.h"
#include "app/mdi.h"
#include "data/bout_log.h"
#include "data/boxer_name.h"
#include "data/btrieve.h"
#include "data/data_path.h"
#include "data/division_files.h"
#include "data/ratings_record.h"
#include "ui/text_pane.h"
#include "views/record_window.h"

namespace ringwald::testing {
namespace {

// The profile tokens after the history stem: class, fouls, ring order, stoppage ratings, the
// activity of the fifteen rounds, the spare figures, the class shifts, injuries, instructions and
// the offense and defense sets of the exchange kinds.
constexpr const char* kProfileTail =
    " 85 A x y none 0 K 0 X 50 0"
    " 6 6 6 5 5 5 4 4 4 3 3 3 2 2 2"
    " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
    " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
    " 0 0 0 0 0 0 0"
    " A B PKLRPS 0x0000 0x0040"
    " 0x0 0x400 0x0 0x0 0x0 0x0 0x0 0x0"
    " 0x0 0x0 0x800000 0x10 0x200400 0x2000 0x800000 0x4000"
    " 0x0 0x0 0xc0 0x400 0x800010 0x0 0x1010 0x2000"
    " 0xc00 0x800000 0x10 0x0 0x2000 0x400 0x80 0x0";

}  // namespace

records::BoxerKey CardKey(const CardBoxer& boxer) {
  return data::MakeBoxerKey(boxer.last, boxer.first, boxer.qualifier);
}

records::BoxerRecord CardRecord(const CardBoxer& boxer) {
  records::BoxerRecord record;
  const records::BoxerKey key = CardKey(boxer);
  std::copy(key.begin(), key.end(), record.bytes.begin());
  const std::string profile = boxer.historyStem + kProfileTail;
  // The copy is cut to the bytes left after kProfileOffset, so a long history stem cannot write
  // past the record.
  std::memcpy(record.bytes.data() + records::kProfileOffset, profile.data(),
              std::min(profile.size(), record.bytes.size() - records::kProfileOffset));
  return record;
}

AppProgramDirectory::AppProgramDirectory() = default;

AppProgramDirectory::~AppProgramDirectory() = default;

std::string AppProgramDirectory::path() const { return m_dir.path().toStdString(); }

bool AppProgramDirectory::writeDivision(int division, const std::vector<CardBoxer>& boxers) {
  std::vector<records::BoxerRecord> records;
  for (const CardBoxer& boxer : boxers) records.push_back(CardRecord(boxer));
  const std::vector<data::CareerLine> careers(boxers.size());
  return data::WriteDivisionFiles(m_league, division, records, careers).ok();
}

std::vector<CardBoxer> Heavyweights() {
  return {{"STONE", "ROCKY", "USA", "HESTONE"},
          {"ADAMS", "JOE", "UK", "HEADAMS"},
          {"MILLER", "MAX", "GERMANY", "HEMILLER"},
          {"BAKER", "BEN", "CANADA", "HEBAKER"}};
}

bool PlantBoutToSetAside(const data::League& league, std::uint32_t number) {
  std::optional<data::LoggedBout> entry;
  if (!data::ListBouts(league, [&](const data::LoggedBout& e) {
        if (e.number == number) entry = e;
        return !entry;
      })) {
    return false;
  }
  if (!entry) return false;
  entry->state = data::BoutState::Posting;
  data::BoutLogRecord logRecord;
  data::FormatBoutLogRecord(*entry, logRecord);
  data::CareerLine seven;
  seven.wins = 7;
  data::RatingsRecord line;
  if (!data::MakeRatingsRecord(records::KeyOf(entry->bout.first), seven, line)) return false;
  // Each file as the record manager finds it: the log by the bout's number, the ratings by the
  // boxer's key; each record updated whole.
  struct Change {
    std::string path;
    char* bytes;
    std::uint16_t length;
    std::string key;
  };
  char number10[11] = {};
  std::snprintf(number10, sizeof number10, "%10u", number);
  const Change changes[] = {
      {league.boutLogPath(), logRecord.bytes.data(), data::kBoutLogRecordLength, number10},
      {league.divisionFilePath(entry->bout.division, data::DataFileKind::RatingsFile),
       line.bytes.data(), data::kRatingsRecordLength,
       std::string(line.bytes.data(), records::kBoxerKeyLength)},
  };
  for (const Change& change : changes) {
    data::PositionBlock block;
    std::vector<char> read(change.length);
    std::uint16_t length = change.length;
    std::string path = change.path;
    if (data::BtrvCall(data::kBtrOpen, block, read.data(), length, path.data(), 0) != 0) {
      return false;
    }
    char key[255] = {};
    std::copy(change.key.begin(), change.key.end(), key);
    bool written = data::BtrvCall(data::kBtrGetEqual, block, read.data(), length, key, 0) == 0;
    length = change.length;
    written = written && data::BtrvCall(data::kBtrUpdate, block, change.bytes, length, key, 0) == 0;
    data::BtrvCall(data::kBtrClose, block, read.data(), length, path.data(), 0);
    if (!written) return false;
  }
  return true;
}

StandInChild::StandInChild(ui::ChildKind kind, int division, const records::BoxerKey& first,
                           const records::BoxerKey& second)
    : m_pane(new ui::TextPane(this)) {
  m_info.kind = kind;
  m_info.division = static_cast<std::uint16_t>(division);
  std::copy(first.begin(), first.end(), m_info.firstKey.begin());
  std::copy(second.begin(), second.end(), m_info.secondKey.begin());
  setWindowTitle(QStringLiteral("stand-in %1").arg(static_cast<int>(kind)));
}

bool StandInChild::refresh() {
  ++refreshes;
  return refreshResult;
}

void StandInChild::resizeEvent(QResizeEvent* event) {
  m_pane->setGeometry(QRect(QPoint(0, 0), event->size()));
  ui::MdiChild::resizeEvent(event);
}

QMdiSubWindow* AddStandIn(StandInChild* child) {
  app::FrameHooks& hooks = app::Hooks();
  auto previous = hooks.createStatisticsWindow;
  // The hook ignores the division and hands over the given child, whatever its kind. It is needed
  // for this one CreateChild call; the hook a test had set is put back afterwards.
  hooks.createStatisticsWindow = [child](int) -> ui::MdiChild* { return child; };
  app::ChildParam param;
  QMdiSubWindow* window = app::CreateChild(app::kStrStatisticsClass, param);
  hooks.createStatisticsWindow = previous;
  return window;
}

std::unique_ptr<app::Frame> MakeShownFrame(data::League& league) {
  app::Hooks() = app::FrameHooks{};
  // The frame holds a league of its own over the same folder.
  auto frame = std::make_unique<app::Frame>(data::League(league.folder(), league.lockWaitMs()));
  frame->show();
  frame->activateWindow();
  if (!QTest::qWaitForWindowActive(frame.get())) qWarning("the frame did not become active");
  return frame;
}

void FlushDeletes() {
  // A plain processEvents() can leave deferred deletions waiting, so they are sent by name. The
  // second pass takes those requested while the events in between were handled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DesktopTestSession::DesktopTestSession() {
  app::Hooks() = app::FrameHooks{};
  ui::Session().settingsPath = m_config.filePath("ringwald.conf");
}

DesktopTestSession::~DesktopTestSession() {
  closeFrame();
  FlushDeletes();
  app::Hooks() = app::FrameHooks{};
}

app::Frame& DesktopTestSession::showFrame() { return showFrame(m_league.league()); }

app::Frame& DesktopTestSession::showFrame(data::League& league) {
  closeFrame();
  m_frame = MakeShownFrame(league);
  return *m_frame;
}

void DesktopTestSession::closeFrame() { m_frame.reset(); }

}  // namespace ringwald::testing
