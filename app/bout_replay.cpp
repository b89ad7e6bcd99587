// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bout_replay.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <string>

#include "app/app_strings.h"
#include "app/frame.h"
#include "app/mdi.h"
#include "data/bout_log.h"
#include "data/boxer_name.h"
#include "data/file_identity.h"
#include "data/posting.h"
#include "data/titles.h"
#include "engine/bout.h"
#include "resources/error_report.h"
#include "resources/string_table.h"
#include "ui/qt_text.h"
#include "ui/status_line.h"
#include "views/record_window.h"

namespace ringwald::app {
namespace {

std::string NameOf(const records::BoxerRecord& record) {
  return data::SingleSpaced(data::FormatBoxerName(records::KeyOf(record)));
}

// "7, SMITH JOHN (USA) vs. JONES ROY (USA)".
QString Naming(const data::LoggedBout& e) {
  return ui::FromLatin1(std::to_string(e.number) + ", " + NameOf(e.bout.first) + " vs. " +
                        NameOf(e.bout.second));
}

}  // namespace

void ReplayHistoryLine(views::RecordWindow& window, int line) {
  const std::optional<std::uint32_t> date = window.dateOfLine(line);
  if (!date) return;
  data::LoggedBout e;
  const data::Result<data::LogLookup> found =
      data::FindBoutByHistory(window.league(), window.boxerKey(), *date, e);
  if (found == data::LogLookup::Missing) resources::ShowMessage(resources::kMsgNotReplayable);
  if (found != data::LogLookup::Found) return;
  data::Championships titles;
  if (!data::ReadChampionships(window.league(), titles)) return;
  auto request = std::make_unique<engine::BoutRequest>();
  request->first = e.bout.first;
  request->second = e.bout.second;
  request->rounds = e.bout.scheduledRounds;
  request->division = e.bout.division;
  ChildParam param;
  param.bout = request.get();
  param.replaySeed = e.bout.seed;
  param.title = titles.isTitleBout(e.number);
  if (QMdiSubWindow* opened = CreateChild(kStrBoutClass, param)) {
    ui::ShowHintFor(kStrReplayStatus,
                    Naming(e) + QStringLiteral(", seed ") + QString::number(e.bout.seed));
    (void)opened;
  }
}

void UndoLastBout(data::League& league, QWidget* frame, QMdiArea* area) {
  data::LoggedBout last;
  bool any = false;
  if (!data::ListBouts(league, [&](const data::LoggedBout& e) {
        last = e;
        any = true;
        return true;
      })) {
    return;
  }
  if (!any) {
    resources::ShowMessage(resources::kMsgNothingToUndo);
    return;
  }
  if (last.state == data::BoutState::Undone) {
    resources::ShowMessage(resources::kMsgUndoneAlready, std::to_string(last.number));
    return;
  }
  QString question = ui::LoadText(kStrUndoQuestion);
  question.replace(QLatin1String("%s"), Naming(last));
  if (!Hooks().confirm || !Hooks().confirm(frame, question)) return;
  data::LoggedBout undone;
  if (data::UndoBout(league, last.number, &undone) != data::UndoOutcome::Undone) return;
  // As after a posting: the division's open Record and Statistics windows show it.
  RefreshDivisionChildren(area, undone.bout.division);
}

}  // namespace ringwald::app
