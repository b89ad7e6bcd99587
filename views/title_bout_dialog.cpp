// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/title_bout_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/data_path.h"
#include "resources/string_ids.h"
#include "ui/qt_text.h"
#include "views/view_strings.h"

namespace ringwald::views {
namespace {

constexpr int kStrTitle = 2285;       // "Title Bout"
constexpr int kStrVacant = 2286;      // "vacant"
constexpr int kStrDivision = 2251;    // "&Weightclass:"
constexpr int kStrLength = 2252;      // "&Length:"
constexpr int kStrChampion = 2290;    // "Champion:"
constexpr int kStrChallenger = 2291;  // "&Challenger:"
constexpr int kStrOpponent = 2292;    // "&Opponent:"
constexpr int kStrFight = 2002;       // "Fi&ght"

QString Shown(const records::BoxerKey& key) { return ui::FromLatin1(data::FormatBoxerName(key)); }

}  // namespace

TitleBoutDialog::TitleBoutDialog(QWidget* parent, const data::League& league, int division)
    : QDialog(parent), m_league(&league) {
  setObjectName(QStringLiteral("TitleBout"));
  setWindowTitle(ui::LoadText(kStrTitle));
  m_divisions = new QComboBox(this);
  for (int d = 0; d < data::kDivisionCount; ++d)
    m_divisions->addItem(ui::LoadText(resources::kStrFirstDivisionName + d));
  m_champion = new QLabel(this);
  m_champion->setObjectName(QStringLiteral("champion"));
  m_first = new QComboBox(this);
  m_second = new QComboBox(this);
  m_lengths = new QComboBox(this);
  for (int rounds : {12, 15}) m_lengths->addItem(QString::number(rounds), rounds);
  m_refusal = new QLabel(this);
  m_refusal->setObjectName(QStringLiteral("refusal"));
  m_refusal->setWordWrap(true);
  m_fight = new QPushButton(ui::LoadText(kStrFight), this);
  m_fight->setDefault(true);
  auto* cancel = new QPushButton(ui::LoadText(kStrCancel), this);

  auto* form = new QFormLayout;
  form->addRow(ui::LoadText(kStrDivision), m_divisions);
  form->addRow(ui::LoadText(kStrChampion), m_champion);
  form->addRow(ui::LoadText(kStrOpponent), m_first);
  form->addRow(ui::LoadText(kStrChallenger), m_second);
  form->addRow(ui::LoadText(kStrLength), m_lengths);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(m_fight, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_refusal);
  layout->addWidget(buttons);

  connect(m_fight, &QPushButton::clicked, this, [this] { fight(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  m_ok = data::ReadChampionships(*m_league, m_titles).ok();
  if (!m_ok) return;
  m_divisions->setCurrentIndex(data::IsDivision(division) ? division : 0);
  loadDivision(m_divisions->currentIndex());
  connect(m_divisions, &QComboBox::currentIndexChanged, this,
          [this](int index) { loadDivision(index); });
  connect(m_first, &QComboBox::currentIndexChanged, this, [this] { updateRefusal(); });
  connect(m_second, &QComboBox::currentIndexChanged, this, [this] { updateRefusal(); });
  connect(m_lengths, &QComboBox::currentIndexChanged, this, [this] { updateRefusal(); });
}

TitleBoutDialog::~TitleBoutDialog() = default;

void TitleBoutDialog::loadDivision(int division) {
  m_keys.clear();
  // A listing cut short by a read offers the boxers read before it.
  if (const data::Status listed = data::ListBoxerKeys(*m_league, division, m_keys);
      !listed && !listed.cutShort()) {
    m_keys.clear();
  }
  const data::Reign* reign = m_titles.of(division).champion();
  m_champion->setText(reign ? Shown(reign->champion) : ui::LoadText(kStrVacant));
  const QSignalBlocker blockFirst(m_first);
  const QSignalBlocker blockSecond(m_second);
  m_first->clear();
  m_second->clear();
  for (std::size_t i = 0; i < m_keys.size(); ++i) {
    const bool champion = reign && m_keys[i] == reign->champion;
    // A held title: the champion is the first corner, and no challenger list offers him.
    if (!reign || champion) m_first->addItem(Shown(m_keys[i]), static_cast<int>(i));
    if (!champion) m_second->addItem(Shown(m_keys[i]), static_cast<int>(i));
  }
  m_first->setEnabled(!reign);
  if (!reign && m_second->count() > 1) m_second->setCurrentIndex(1);
  updateRefusal();
}

std::optional<records::BoxerKey> TitleBoutDialog::chosen(const QComboBox* list) const {
  const QVariant item = list->currentData();
  if (!item.isValid()) return std::nullopt;
  const int index = item.toInt();
  if (index < 0 || index >= static_cast<int>(m_keys.size())) return std::nullopt;
  return m_keys[static_cast<std::size_t>(index)];
}

void TitleBoutDialog::updateRefusal() {
  const std::optional<records::BoxerKey> first = chosen(m_first);
  const std::optional<records::BoxerKey> second = chosen(m_second);
  std::string refusal;
  if (first && second) {
    refusal = data::TitleBoutRefusal(m_titles.of(m_divisions->currentIndex()), *first, *second,
                                     m_lengths->currentData().toInt());
  }
  m_refusal->setText(ui::FromLatin1(refusal));
  m_fight->setEnabled(first && second && refusal.empty());
}

bool TitleBoutDialog::fight() {
  const std::optional<records::BoxerKey> first = chosen(m_first);
  const std::optional<records::BoxerKey> second = chosen(m_second);
  if (!first || !second) return false;
  const int division = m_divisions->currentIndex();
  const int rounds = m_lengths->currentData().toInt();
  const std::string refusal =
      data::TitleBoutRefusal(m_titles.of(division), *first, *second, rounds);
  if (!refusal.empty()) {
    m_refusal->setText(ui::FromLatin1(refusal));
    return false;
  }
  engine::BoutRequest request;
  request.rounds = static_cast<std::uint16_t>(rounds);
  request.division = static_cast<std::int16_t>(division);
  if (!data::ReadBoxer(*m_league, division, *first, request.first) ||
      !data::ReadBoxer(*m_league, division, *second, request.second)) {
    return false;
  }
  m_request = request;
  accept();
  return true;
}

}  // namespace ringwald::views
