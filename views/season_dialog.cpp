// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/season_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <ctime>

#include "data/data_path.h"
#include "data/local_date.h"
#include "data/titles.h"
#include "engine/bout_length.h"
#include "resources/error_report.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "ui/qt_text.h"
#include "views/view_strings.h"

namespace ringwald::views {
namespace {

constexpr int kStrTitle = 2250;
constexpr int kStrDivision = 2251;
constexpr int kStrLength = 2252;
constexpr int kStrClock = 2253;
constexpr int kStrNumber = 2254;
constexpr int kStrStart = 2255;
constexpr int kStrFight = 2256;
constexpr int kStrProgress = 2257;  // "%u of %u bouts fought"
constexpr int kStrExplain = 2258;
constexpr int kStrTitleBout = 2259;
constexpr int kStrTitleLength = 2260;
constexpr int kDefaultLength = 10;
constexpr int kFightHour = 21;  // as the season command: nine in the evening, local time

}  // namespace

SeasonDialog::SeasonDialog(QWidget* parent, data::League& league, records::Division division,
                           int rounds)
    : QDialog(parent), m_league(&league) {
  setObjectName(QStringLiteral("Season"));
  setWindowTitle(ui::LoadText(kStrTitle));
  m_divisions = new QComboBox(this);
  for (int d = 0; d < data::kDivisionCount; ++d)
    m_divisions->addItem(ui::LoadText(resources::kStrFirstDivisionName + d));
  m_divisions->setCurrentIndex(data::IsDivision(division) ? division : 0);
  m_lengths = new QComboBox(this);
  int lengthIndex = 0;
  for (const int n : engine::kBoutLengths) {
    if (n == kDefaultLength) lengthIndex = m_lengths->count();
    m_lengths->addItem(QString::number(n), n);
  }
  for (int i = 0; i < m_lengths->count(); ++i) {
    if (m_lengths->itemData(i).toInt() == rounds) lengthIndex = i;
  }
  m_lengths->setCurrentIndex(lengthIndex);
  m_clock = new QRadioButton(ui::LoadText(kStrClock), this);
  m_number = new QRadioButton(ui::LoadText(kStrNumber), this);
  m_clock->setChecked(true);
  m_seed = new QSpinBox(this);
  m_seed->setRange(0, 65535);
  m_seed->setEnabled(false);
  connect(m_number, &QRadioButton::toggled, m_seed, &QSpinBox::setEnabled);
  // Today by the calendar the histories are dated by.
  const data::LocalDate today = data::ToLocalDate(std::time(nullptr));
  m_start = new QDateEdit(QDate(today.year, today.month, today.day), this);
  m_start->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  m_start->setCalendarPopup(true);
  m_start->setDateRange(QDate(1970, 1, 2), QDate(2099, 12, 31));
  m_titleBout = new QCheckBox(ui::LoadText(kStrTitleBout), this);
  m_titleLengths = new QComboBox(this);
  for (const int n : engine::kBoutLengths) {
    if (data::IsTitleBoutLength(n)) m_titleLengths->addItem(QString::number(n), n);
  }
  m_titleLengths->setEnabled(false);
  connect(m_titleBout, &QCheckBox::toggled, m_titleLengths, &QComboBox::setEnabled);
  m_status = new QLabel(ui::LoadText(kStrExplain), this);
  m_progress = new QProgressBar(this);
  m_progress->setRange(0, 1);
  m_progress->setValue(0);
  m_fight = new QPushButton(ui::LoadText(kStrFight), this);
  m_fight->setDefault(true);
  m_cancel = new QPushButton(ui::LoadText(kStrCancel), this);
  connect(m_fight, &QPushButton::clicked, this, [this] { startSeason(); });
  connect(m_cancel, &QPushButton::clicked, this, &SeasonDialog::reject);

  auto* seeds = new QHBoxLayout;
  seeds->addWidget(m_number);
  seeds->addWidget(m_seed);
  auto* form = new QFormLayout;
  form->addRow(ui::LoadText(kStrDivision), m_divisions);
  form->addRow(ui::LoadText(kStrLength), m_lengths);
  form->addRow(QString(), m_clock);
  form->addRow(QString(), seeds);
  form->addRow(ui::LoadText(kStrStart), m_start);
  form->addRow(QString(), m_titleBout);
  form->addRow(ui::LoadText(kStrTitleLength), m_titleLengths);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_fight);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_status);
  layout->addWidget(m_progress);
  layout->addLayout(buttons);

  m_timer.setInterval(0);
  connect(&m_timer, &QTimer::timeout, this, &SeasonDialog::fightOneBout);
}

SeasonDialog::~SeasonDialog() = default;

bool SeasonDialog::startSeason() {
  if (isRunning() || m_poster) return false;
  m_options = roster::SeasonOptions{};
  m_options.division = m_divisions->currentIndex();
  m_options.rounds = static_cast<std::uint16_t>(m_lengths->currentData().toInt());
  if (m_number->isChecked()) m_options.seed = static_cast<std::uint16_t>(m_seed->value());
  if (m_titleBout->isChecked()) {
    m_options.titleRounds = static_cast<std::uint16_t>(m_titleLengths->currentData().toInt());
  }
  const auto when = data::MomentOfIsoDate(
      m_start->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString(), kFightHour);
  if (!when) return false;
  m_options.start = *when;
  if (!roster::LoadDivision(*m_league, m_options.division, m_boxers)) return false;  // reported
  if (m_boxers.keys.size() < 2) {
    resources::ShowMessage(resources::kMsgSeasonNeedsTwoBoxers);
    return false;
  }
  // A season whose dates run past the end of the calendar is refused before its first bout.
  std::string refusal;
  if (!roster::SeasonCalendarRefusal(*m_league, m_boxers, m_options, refusal)) {
    return false;  // reported
  }
  if (!refusal.empty()) {
    resources::ShowMessage(resources::kMsgSeasonPastCalendar, std::nullopt, refusal);
    return false;
  }
  m_schedule = roster::SeasonSchedule(m_boxers.keys.size(), m_options);
  m_next = 0;
  m_titleFought = false;
  m_report = roster::SeasonReport{};
  m_poster = std::make_unique<roster::SeasonPoster>(*m_league, m_report.postingFailures);
  for (QWidget* w :
       std::initializer_list<QWidget*>{m_divisions, m_lengths, m_clock, m_number, m_seed, m_start,
                                       m_titleBout, m_titleLengths, m_fight}) {
    w->setEnabled(false);
  }
  m_progress->setRange(0, static_cast<int>(m_schedule.size()) + (m_options.titleRounds ? 1 : 0));
  m_progress->setValue(0);
  m_timer.start();
  return true;
}

void SeasonDialog::fightOneBout() {
  if (m_next < m_schedule.size()) {
    roster::FightSeasonBout(m_boxers, m_options, m_schedule[m_next], m_poster.get(), m_report);
    // A failed posting has been shown; the next would fail the same way (a full disk, a damaged
    // file), so the season stops with every bout before it posted whole, and no title bout.
    if (m_report.postingFailures > 0) {
      finish(false);
      return;
    }
    ++m_next;
    m_progress->setValue(static_cast<int>(m_next));
    m_status->setText(ui::LoadText(kStrProgress)
                          .replace(QStringLiteral("%u of %u"),
                                   QStringLiteral("%1 of %2").arg(m_next).arg(m_schedule.size())));
    // The title bout, when there is one, has a turn of its own.
    if (m_next < m_schedule.size() || m_options.titleRounds != 0) return;
  } else if (m_options.titleRounds != 0 && !m_titleFought) {
    m_titleFought = true;
    if (!roster::FightSeasonTitleBout(*m_league, m_boxers, m_options, *m_poster, m_report)) {
      resources::ShowMessage(resources::kMsgNoSeasonTitleBout, std::nullopt,
                             m_report.title.refusal);
    }
    m_progress->setValue(m_progress->maximum());
  }
  finish(true);
}

void SeasonDialog::finish(bool complete) {
  m_timer.stop();
  if (m_poster) m_poster->flush();  // the last group, before anybody reads the league
  if (m_report.postingFailures > 0) complete = false;
  emit seasonEnded(complete);
  done(postedDivision() >= 0 ? QDialog::Accepted : QDialog::Rejected);
}

// Qt also calls this for the Escape key, so that stops a running season just as the Cancel button
// does.
void SeasonDialog::reject() {
  if (isRunning()) {
    finish(false);  // the bout being fought has been posted whole already
    return;
  }
  QDialog::reject();
}

int RunSeasonDialog(QWidget* parent, data::League& league, records::Division division, int rounds) {
  SeasonDialog dialog(parent, league, division, rounds);
  dialog.exec();
  return dialog.postedDivision();
}

}  // namespace ringwald::views
