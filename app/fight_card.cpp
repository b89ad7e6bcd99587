// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fight_card.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/app_strings.h"
#include "app/frame.h"
#include "app/mdi.h"
#include "app/wait_cursor.h"
#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "engine/bout_length.h"
#include "resources/command_ids.h"
#include "resources/error_report.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "ui/colors.h"
#include "ui/qt_text.h"
#include "ui/status_line.h"

namespace ringwald::app {
namespace {

using namespace resources;

constexpr const char* kModule = "FITECARD";
constexpr int kDefaultRoundsItem = 2;  // "10 Rounds"

// Position and size of a control in dialog units. A combo box's height is that of its dropped
// list; the closed box is as high as its font needs.
struct ControlPlace {
  int id;
  int x, y, width, height;
};
constexpr ControlPlace kPlaces[] = {
    {kCardRecordButton, 4, 2, 75, 13},         {kCardWeightClassList, 85, 2, 84, 134},
    {kCardRoundsList, 177, 2, 72, 60},         {kCardFightButton, 255, 2, 75, 13},
    {kCardFirstBoxerList, 5, 16, 147, 200},    {0, 153, 17, 27, 11},  // "vs."
    {kCardSecondBoxerList, 181, 16, 147, 200},
};
// A closed combo box takes at most this many dialog units of height, so the two rows never meet.
constexpr int kClosedComboUnits = 13;

// The bar's controls in dialog order (Tab walks the tab stops among them).
constexpr std::array<int, 6> kDialogOrder = {kCardRecordButton,   kCardWeightClassList,
                                             kCardRoundsList,     kCardFightButton,
                                             kCardFirstBoxerList, kCardSecondBoxerList};
constexpr std::array<int, 5> kTabStops = {kCardWeightClassList, kCardRoundsList, kCardFightButton,
                                          kCardFirstBoxerList, kCardSecondBoxerList};

// Adds `text` where a sorted list keeps it: in case-blind order, after equal items. The boxer's
// key goes with it as the item's data.
void AddSorted(QComboBox& list, const QString& text, const records::BoxerKey& key) {
  int low = 0;
  int high = list.count();
  while (low < high) {
    const int middle = (low + high) / 2;
    if (QString::compare(list.itemText(middle), text, Qt::CaseInsensitive) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  list.insertItem(low, text, QByteArray(key.data(), static_cast<qsizetype>(key.size())));
}

// The key of the boxer chosen in a boxer list (all zero when none is).
records::BoxerKey ChosenKey(const QComboBox& list) {
  records::BoxerKey key{};
  const QByteArray bytes = list.currentData().toByteArray();
  std::copy_n(bytes.constData(), std::min<std::size_t>(bytes.size(), key.size()), key.begin());
  return key;
}

bool IsDivision(int index) {
  return index >= 0 && index <= kStrLastDivisionName - kStrFirstDivisionName;
}

bool IsFocusReasonOfPopup(const QEvent* event) {
  return static_cast<const QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
}

}  // namespace

FightCard::FightCard(Frame& frame) : QWidget(frame.centralWidget()), m_frame(frame) {
  setObjectName(QStringLiteral("FightCard"));
  QFont barFont(QStringLiteral("Sans Serif"));
  barFont.setPointSize(8);
  setFont(barFont);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(ui::kLightGray));
  setPalette(palette);

  m_record = new QPushButton(ui::LoadText(kStrRecordButton), this);
  m_weightClasses = new QComboBox(this);
  m_rounds = new QComboBox(this);
  m_fight = new QPushButton(ui::LoadText(kStrFightButton), this);
  m_firstBoxers = new QComboBox(this);
  m_versus = new QLabel(ui::LoadText(kStrVersus), this);
  m_secondBoxers = new QComboBox(this);
  m_versus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  for (int id : kDialogOrder) {
    QWidget* widget = control(id);
    widget->setObjectName(QString::number(id));
    widget->installEventFilter(this);
  }
  for (QPushButton* button : {m_record, m_fight}) {
    button->setDefault(true);
    button->setEnabled(false);
    // The bar's own keyboard handling gives the mnemonics; Qt's would fire from anywhere.
    button->setShortcut(QKeySequence());
  }
  m_record->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  m_versus->setFocusPolicy(Qt::NoFocus);
  for (int id : kTabStops) control(id)->setFocusPolicy(Qt::StrongFocus);
  for (std::size_t i = 0; i + 1 < kTabStops.size(); ++i) {
    QWidget::setTabOrder(control(kTabStops[i]), control(kTabStops[i + 1]));
  }
  layOut();

  if (ui::StatusLine* line = frame.statusLine()) {
    for (int id :
         {kCardWeightClassList, kCardRoundsList, kCardFirstBoxerList, kCardSecondBoxerList}) {
      line->watchFocus(control(id), id);
    }
  }

  connect(m_record, &QPushButton::clicked, this, &FightCard::recordAction);
  connect(m_fight, &QPushButton::clicked, this, &FightCard::fightAction);
  connect(m_weightClasses, &QComboBox::currentIndexChanged, this, &FightCard::divisionChanged);
  connect(m_firstBoxers, &QComboBox::currentIndexChanged, this, &FightCard::boxerSelectionChanged);
  connect(m_secondBoxers, &QComboBox::currentIndexChanged, this, &FightCard::boxerSelectionChanged);
  connect(qApp, &QApplication::focusChanged, this, &FightCard::focusChanged);

  // F6 from anywhere in the frame: back to the first boxer list, the way into the bar.
  auto* toCard = new QAction(this);
  toCard->setShortcut(QKeySequence(Qt::Key_F6));
  toCard->setShortcutContext(Qt::WindowShortcut);
  connect(toCard, &QAction::triggered, this,
          [this] { m_firstBoxers->setFocus(Qt::ShortcutFocusReason); });
  frame.addAction(toCard);

  WaitCursor wait;
  const QSignalBlocker blockWeights(m_weightClasses);
  const QSignalBlocker blockRounds(m_rounds);
  // The weight classes and lengths are filled whatever the first division's file holds: a boxer
  // file that cannot be read leaves only its own boxer lists empty.
  const bool listed = fillRounds() && fillWeightClasses();
  fillBoxerLists(0);
  m_firstBoxers->setFocus(Qt::OtherFocusReason);
  m_lastBarFocus = m_firstBoxers;
  m_focusRules = listed;
}

QWidget* FightCard::control(int id) const {
  switch (id) {
    case kCardRecordButton:
      return m_record;
    case kCardWeightClassList:
      return m_weightClasses;
    case kCardRoundsList:
      return m_rounds;
    case kCardFightButton:
      return m_fight;
    case kCardFirstBoxerList:
      return m_firstBoxers;
    case kCardSecondBoxerList:
      return m_secondBoxers;
    default:
      return nullptr;
  }
}

int FightCard::unitsToPixelsX(int units) const {
  // The dialog base unit across is the average width of the 52 letters of the bar's font.
  static const QString letters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetrics metrics(font());
  const int base = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  return units * base / 4;
}

int FightCard::unitsToPixelsY(int units) const { return units * QFontMetrics(font()).height() / 8; }

void FightCard::layOut() {
  const int itemHeight = QFontMetrics(font()).height() + 4;
  for (const ControlPlace& place : kPlaces) {
    QWidget* widget = place.id ? control(place.id) : m_versus;
    const int x = unitsToPixelsX(place.x);
    const int y = unitsToPixelsY(place.y);
    const int width = unitsToPixelsX(place.width);
    int height = unitsToPixelsY(place.height);
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
      const int closed = std::min(list->sizeHint().height(), unitsToPixelsY(kClosedComboUnits));
      list->setMaxVisibleItems(std::max(1, (height - closed) / itemHeight));
      height = closed;
    }
    widget->setGeometry(x, y, width, height);
  }
  setFixedSize(unitsToPixelsX(kWidthUnits), unitsToPixelsY(kHeightUnits));
}

bool FightCard::fillWeightClasses() {
  for (int id = kStrFirstDivisionName; id <= kStrLastDivisionName; ++id) {
    if (!HasString(id)) {
      ReportInternalError(kModule, __LINE__);
      return false;
    }
    m_weightClasses->addItem(ui::LoadText(id));
  }
  m_weightClasses->setCurrentIndex(0);
  return true;
}

bool FightCard::fillRounds() {
  // "3 Rounds" to "15 Rounds", each with its length as the item's data.
  static_assert(kStrLastRounds - kStrFirstRounds + 1 == engine::kBoutLengths.size());
  for (int id = kStrFirstRounds; id <= kStrLastRounds; ++id) {
    if (!HasString(id)) {
      ReportInternalError(kModule, __LINE__);
      return false;
    }
    m_rounds->addItem(ui::LoadText(id), int{engine::kBoutLengths[id - kStrFirstRounds]});
  }
  m_rounds->setCurrentIndex(kDefaultRoundsItem);
  return true;
}

bool FightCard::fillBoxerLists(records::Division division) {
  const QSignalBlocker blockFirst(m_firstBoxers);
  const QSignalBlocker blockSecond(m_secondBoxers);
  m_fight->setEnabled(false);  // no boxer is chosen in lists just filled
  // Only the thirteen divisions have files; any other index names no file at all.
  if (!IsDivision(division)) return false;
  std::vector<records::BoxerKey> keys;
  // A listing cut short by a read offers the boxers read before it.
  if (const data::Status listed = data::ListBoxerKeys(m_frame.league(), division, keys);
      !listed && !listed.cutShort()) {
    return false;
  }
  for (const records::BoxerKey& key : keys) {
    const QString item = ui::FromLatin1(data::FormatBoxerName(key));
    AddSorted(*m_firstBoxers, item, key);
    AddSorted(*m_secondBoxers, item, key);
  }
  // A list shows no boxer until one is chosen.
  m_firstBoxers->setCurrentIndex(-1);
  m_secondBoxers->setCurrentIndex(-1);
  return true;
}

void FightCard::divisionChanged(int index) {
  {
    const QSignalBlocker blockFirst(m_firstBoxers);
    const QSignalBlocker blockSecond(m_secondBoxers);
    m_firstBoxers->clear();
    m_secondBoxers->clear();
  }
  WaitCursor wait;
  fillBoxerLists(index);
}

void FightCard::refill() { divisionChanged(m_weightClasses->currentIndex()); }

void FightCard::boxerSaved(const views::BoxerSaved& change) {
  const bool ofThisClass = change.division == m_weightClasses->currentIndex();
  std::array<std::optional<records::BoxerKey>, 2> chosen;
  std::array<QComboBox*, 2> lists = {m_firstBoxers, m_secondBoxers};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (lists[i]->currentIndex() < 0) continue;
    chosen[i] = ChosenKey(*lists[i]);
    // Keys name boxers within their class only.
    if (ofThisClass && change.was && *chosen[i] == *change.was) chosen[i] = change.now;
  }
  refill();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (!chosen[i]) continue;
    const QSignalBlocker block(lists[i]);
    lists[i]->setCurrentIndex(lists[i]->findData(
        QByteArray(chosen[i]->data(), static_cast<qsizetype>(chosen[i]->size()))));
  }
  enableFight();
}

void FightCard::enableFight() {
  const int first = m_firstBoxers->currentIndex();
  const int second = m_secondBoxers->currentIndex();
  // Both lists hold the same sorted items: equal indexes are the same boxer on both sides. A
  // list without a selection names nobody, and no bout can start.
  m_fight->setEnabled(first >= 0 && second >= 0 && first != second);
}

void FightCard::boxerSelectionChanged() {
  enableFight();
  m_record->setEnabled(true);
}

int FightCard::refusalHint() const {
  const int first = m_firstBoxers->currentIndex();
  const int second = m_secondBoxers->currentIndex();
  if (!IsDivision(m_weightClasses->currentIndex()) || first < 0 || second < 0) {
    return kStrHintChooseBoxers;
  }
  // One boxer on both sides would post a win and a loss to one record from one bout.
  if (first == second) return kStrHintSameBoxer;
  return 0;
}

bool FightCard::readPair(engine::BoutRequest& request) const {
  const int first = m_firstBoxers->currentIndex();
  const int second = m_secondBoxers->currentIndex();
  if (first < 0 || second < 0 || first == second) return false;
  request.division = static_cast<std::int16_t>(m_weightClasses->currentIndex());
  request.rounds = rounds();
  if (!data::ReadBoxer(m_frame.league(), request.division, ChosenKey(*m_firstBoxers),
                       request.first))
    return false;
  if (!data::ReadBoxer(m_frame.league(), request.division, ChosenKey(*m_secondBoxers),
                       request.second))
    return false;
  return true;
}

std::uint16_t FightCard::rounds() const {
  return static_cast<std::uint16_t>(m_rounds->currentData().toInt());
}

void FightCard::fightAction() {
  if (const int hint = refusalHint()) {
    ui::ShowHint(hint);
    return;
  }
  if (!readPair(m_boutRequest)) return;

  ChildParam param;
  param.bout = &m_boutRequest;
  // RINGWALD_TIMING=1: how long from the Fight action to the finished Bout window, and to the
  // first turn of the event loop after it, when it has been painted.
  static const bool timing = std::getenv("RINGWALD_TIMING") != nullptr;
  QElapsedTimer elapsed;
  elapsed.start();
  QMdiSubWindow* window = CreateChild(kStrBoutClass, param);
  if (timing && window) {
    std::fprintf(stderr, "ringwald: %d-round bout window made after %lld ms\n",
                 m_boutRequest.rounds, static_cast<long long>(elapsed.elapsed()));
    QTimer::singleShot(0, window, [elapsed] {
      std::fprintf(stderr, "ringwald: bout window shown after %lld ms\n",
                   static_cast<long long>(elapsed.elapsed()));
    });
  }
}

void FightCard::recordAction() {
  const records::Division division = m_weightClasses->currentIndex();
  QComboBox* list = (m_lastFocus == m_firstBoxers) ? m_firstBoxers : m_secondBoxers;
  if (!IsDivision(division) || list->currentIndex() < 0) return;
  m_recordRequest.division = division;
  const records::BoxerKey key = ChosenKey(*list);

  bool found = false;
  if (!FindRecordChild(m_frame.mdiArea(), key, division, FindMode::Activate, found)) return;
  if (!found) {
    if (!data::ReadBoxer(m_frame.league(), division, key, m_recordRequest.record)) return;
    ChildParam param;
    param.record = &m_recordRequest;
    CreateChild(kStrRecordClass, param);
  }
  m_record->setEnabled(false);
}

void FightCard::takeFocus() {
  QWidget* target = m_lastBarFocus;
  if (!target || !target->isEnabled()) target = m_firstBoxers;
  target->setFocus(Qt::OtherFocusReason);
}

void FightCard::focusChanged(QWidget* old, QWidget* now) {
  (void)old;
  // Reported after the focus events, so a FocusIn still finds the previous holder here.
  m_currentFocus = now;
  if (now && isAncestorOf(now)) m_lastBarFocus = now;
}

bool FightCard::overridesShortcut(const QKeyEvent* key) const {
  const QKeySequence pressed(key->keyCombination());
  if (pressed == QKeySequence(Qt::ALT | Qt::Key_R)) return m_record->isEnabled();
  if (pressed == QKeySequence(Qt::ALT | Qt::Key_G)) return m_fight->isEnabled();
  // The frame's accelerators do nothing while the bar has the keyboard.
  for (const QAction* action : m_frame.acceleratorActions()) {
    if (action->shortcut() == pressed) return true;
  }
  return false;
}

bool FightCard::handleKey(QObject* watched, QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers =
      key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const QKeySequence pressed(key->keyCombination());
  if (pressed == QKeySequence(Qt::ALT | Qt::Key_R) && m_record->isEnabled()) {
    m_record->setFocus(Qt::ShortcutFocusReason);
    m_record->click();
    return true;
  }
  if (pressed == QKeySequence(Qt::ALT | Qt::Key_G) && m_fight->isEnabled()) {
    m_fight->setFocus(Qt::ShortcutFocusReason);
    m_fight->click();
    return true;
  }
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;
      // A focused button gives its own command; otherwise Enter is the bar's default command,
      // the bout, which is refused with a hint when "Fi&ght" could not start it.
      if (watched == m_record && m_record->isEnabled()) {
        recordAction();
      } else {
        fightAction();
      }
      return true;
    case Qt::Key_Escape:
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;
      const bool backwards = key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
      // The tab stops in dialog order, cycling within the bar.
      const auto here =
          std::find(kDialogOrder.begin(), kDialogOrder.end(), watched->objectName().toInt());
      const int count = static_cast<int>(kDialogOrder.size());
      int index = here == kDialogOrder.end() ? 0 : static_cast<int>(here - kDialogOrder.begin());
      for (int step = 0; step < count; ++step) {
        index = (index + (backwards ? count - 1 : 1)) % count;
        QWidget* candidate = control(kDialogOrder[index]);
        if (candidate->isEnabled() && candidate->focusPolicy() == Qt::StrongFocus) {
          candidate->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
          return true;
        }
      }
      return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // Arrow keys on a button move to the neighbouring control; the lists keep them.
      if (watched != m_record && watched != m_fight) return false;
      const bool forward = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down;
      const auto here =
          std::find(kDialogOrder.begin(), kDialogOrder.end(), watched->objectName().toInt());
      const int count = static_cast<int>(kDialogOrder.size());
      int index = static_cast<int>(here - kDialogOrder.begin());
      for (int step = 0; step < count; ++step) {
        index = (index + (forward ? 1 : count - 1)) % count;
        QWidget* candidate = control(kDialogOrder[index]);
        if (candidate->isEnabled()) {
          candidate->setFocus(Qt::OtherFocusReason);
          return true;
        }
      }
      return true;
    }
    default:
      return false;
  }
}

bool FightCard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      if (overridesShortcut(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
      }
      break;
    case QEvent::KeyPress:
      if (handleKey(watched, static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::FocusIn:
      if (IsFocusReasonOfPopup(event)) break;
      if (watched == m_firstBoxers || watched == m_secondBoxers) {
        m_record->setEnabled(static_cast<QComboBox*>(watched)->currentIndex() >= 0);
      } else if (watched == m_record && m_focusRules) {
        // The focus came from the window that had it a moment ago.
        m_lastFocus = m_currentFocus;
      }
      break;
    case QEvent::FocusOut:
      if (IsFocusReasonOfPopup(event) || !m_focusRules) break;
      if (watched == m_record) {
        m_record->setEnabled(false);
      } else if ((watched == m_firstBoxers || watched == m_secondBoxers) &&
                 QApplication::focusWidget() != m_record) {
        m_record->setEnabled(false);
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ringwald::app
