// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/boxer_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <thread>

#include "data/boxer_file.h"
#include "data/boxer_name.h"
#include "data/data_failure.h"
#include "data/division_name.h"
#include "data/ratings_file.h"
#include "engine/profile_text.h"
#include "resources/error_report.h"
#include "roster/roster_source.h"
#include "ui/qt_text.h"

namespace ringwald::views {
namespace {

// The dialog's own texts.
constexpr const char* kCaption = "Boxers";
constexpr const char* kTitle = "Boxers - %1";
constexpr const char* kFoughtNote = "He has fought: his name and history stem stay.";
constexpr const char* kSample = "a sample of %1 seeds of each pair while he changes";
constexpr const char* kAll = "all %1 seeds of each pair";
constexpr const char* kFighting = "fighting...";
constexpr const char* kRank = "Expected rank %1 of %2 (before %3), %4";
constexpr const char* kRankNew = "Expected rank %1 of %2, %3";
constexpr const char* kNoInjury = "(none)";
constexpr int kBoxId = 2400;         // the id the dialog's boxes carry
constexpr int kWorkRateColumns = 5;  // rounds 1-5, 6-10, 11-15 a row each

QString Pct(std::uint32_t n, std::uint32_t of) {
  return QString::number(of ? 100.0 * n / of : 0.0, 'f', 1);
}

QString Name(const records::BoxerKey& key) { return ui::FromUtf8(data::FormatBoxerName(key)); }

QTableWidgetItem* Cell(const QString& text, bool editable = false) {
  auto* item = new QTableWidgetItem(text);
  if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

BoxerEditorDialog::BoxerEditorDialog(QWidget* parent, data::League& league,
                                     records::Division division, int rounds, unsigned threads)
    : QDialog(parent),
      m_league(&league),
      m_division(division),
      m_rounds(static_cast<std::uint16_t>(std::clamp(rounds, 3, 15))),
      m_threads(threads ? threads
                        : std::min(2u, std::max(1u, std::thread::hardware_concurrency()))) {
  setObjectName(QStringLiteral("Boxers"));
  setWindowTitle(QString::fromUtf8(kTitle).arg(ui::FromUtf8(data::DivisionName(division))));
  buildForm();
  m_rest.setSingleShot(true);
  m_rest.setInterval(kChancesRestMs);
  connect(&m_rest, &QTimer::timeout, this, [this] { startChances(true); });
  loadDivision();
  newBoxer();
  // Room for the list, the form and the chances side by side, as far as the screen allows.
  if (const QScreen* shown = screen()) {
    const QRect room = shown->availableGeometry();
    resize(std::min(1500, room.width() - 40), std::min(880, room.height() - 40));
  }
}

BoxerEditorDialog::~BoxerEditorDialog() {
  m_run.reset();
  m_beforeRun.reset();
}

void BoxerEditorDialog::buildForm() {
  // The list, the form and the chances side by side in a splitter whose panes ask for little
  // room, so the dialog fits a 1024x768 screen; the user widens whichever pane he reads.
  auto* top = new QHBoxLayout(this);
  auto* panes = new QSplitter(Qt::Horizontal, this);
  panes->setObjectName(QStringLiteral("panes"));
  panes->setChildrenCollapsible(false);
  top->addWidget(panes);

  // The class's boxers and what can be done with them.
  auto* leftPane = new QWidget;
  auto* left = new QVBoxLayout(leftPane);
  left->setContentsMargins(0, 0, 0, 0);
  m_list = new QTreeWidget(this);
  m_list->setObjectName(QStringLiteral("boxerList"));
  m_list->setHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("Record"), QStringLiteral("Rating")});
  m_list->setRootIsDecorated(false);
  m_list->setMinimumWidth(220);
  left->addWidget(m_list);
  auto* buttons = new QGridLayout;
  auto button = [&](const char* name, const char* text, int row, int column) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    buttons->addWidget(b, row, column);
    return b;
  };
  QPushButton* fresh = button("new", "&New", 0, 0);
  QPushButton* edit = button("edit", "&Edit", 0, 1);
  QPushButton* duplicate = button("duplicate", "&Duplicate", 0, 2);
  m_remove = button("remove", "&Remove", 1, 0);
  QPushButton* import = button("import", "&Import...", 1, 1);
  m_export = button("export", "E&xport...", 1, 2);
  left->addLayout(buttons);
  connect(fresh, &QPushButton::clicked, this, &BoxerEditorDialog::newBoxer);
  connect(edit, &QPushButton::clicked, this, [this] {
    if (auto key = selectedKey()) editBoxer(*key);
  });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (auto key = selectedKey()) editBoxer(*key);
  });
  connect(duplicate, &QPushButton::clicked, this, [this] {
    if (auto key = selectedKey()) duplicateBoxer(*key);
  });
  connect(m_remove, &QPushButton::clicked, this, [this] {
    if (auto key = selectedKey()) removeBoxer(*key);
  });
  connect(import, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Import a boxer"),
                                                      QString(), QStringLiteral("*.toml"));
    if (!path.isEmpty()) importFile(path);
  });
  connect(m_export, &QPushButton::clicked, this, [this] {
    const auto key = selectedKey();
    if (!key) return;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export a boxer"),
        QString::fromStdString(data::LastNameOf(*key)).toLower() + QStringLiteral(".toml"),
        QStringLiteral("*.toml"));
    if (!path.isEmpty()) exportBoxer(*key, path);
  });

  // The form: each field with its message beside it.
  auto* formBox = new QWidget;
  auto* form = new QFormLayout(formBox);
  auto withMessage = [&](const std::string& field, QWidget* widget) {
    auto* row = new QWidget;
    auto* line = new QVBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(widget);
    auto* message = new QLabel(row);
    message->setObjectName(QString::fromStdString("message." + field));
    message->setStyleSheet(QStringLiteral("color: #b00000"));
    message->setWordWrap(true);
    message->hide();
    line->addWidget(message);
    m_messages[field] = message;
    return row;
  };
  const struct {
    const char* field;
    const char* label;
    int length;
  } names[] = {{"last", "&Last name:", 15},
               {"first", "&First name:", 15},
               {"qualifier", "&Qualifier:", 10},
               {"stem", "History &stem:", 8}};
  for (const auto& n : names) {
    auto* line = new QLineEdit;
    line->setObjectName(QString::fromUtf8(n.field));
    line->setMaxLength(n.length + 5);  // longer text is refused with its message, not cut
    m_fields[n.field] = line;
    form->addRow(QString::fromUtf8(n.label), withMessage(n.field, line));
    const std::string field = n.field;
    connect(line, &QLineEdit::textEdited, this, [this, field] {
      if (field == "stem") m_stemEdited = true;
      formChanged();
    });
  }
  for (const roster::RatingField& r : roster::RatingFields()) {
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromStdString(std::string("rating.") + r.field));
    box->setRange(0, r.max);
    box->setToolTip(QString::fromUtf8(r.meaning));
    m_ratings[r.field] = box;
    form->addRow(QString::fromUtf8(r.label) + QLatin1Char(':'), withMessage(r.field, box));
    connect(box, &QSpinBox::valueChanged, this, &BoxerEditorDialog::formChanged);
  }
  auto* work = new QWidget;
  auto* workGrid = new QGridLayout(work);
  workGrid->setContentsMargins(0, 0, 0, 0);
  m_sameEveryRound = new QCheckBox(QStringLiteral("Same every &round"));
  m_sameEveryRound->setObjectName(QStringLiteral("workRate.same"));
  workGrid->addWidget(m_sameEveryRound, 0, 0, 1, kWorkRateColumns);
  for (int round = 0; round < engine::kActivityRounds; ++round) {
    auto* box = new QSpinBox;
    box->setObjectName(QStringLiteral("workRate.%1").arg(round + 1));
    box->setRange(0, roster::kRatingMax);
    box->setToolTip(QStringLiteral("Round %1").arg(round + 1));
    workGrid->addWidget(box, 1 + round / kWorkRateColumns, round % kWorkRateColumns);
    m_workRate.push_back(box);
    connect(box, &QSpinBox::valueChanged, this, [this, round](int value) {
      if (m_filling) return;
      if (round == 0 && m_sameEveryRound->isChecked()) {
        m_filling = true;
        for (QSpinBox* other : m_workRate) other->setValue(value);
        m_filling = false;
      }
      formChanged();
    });
  }
  connect(m_sameEveryRound, &QCheckBox::toggled, this, [this](bool same) {
    for (std::size_t r = 1; r < m_workRate.size(); ++r) m_workRate[r]->setEnabled(!same);
    if (!same || m_filling) return;
    m_filling = true;
    for (QSpinBox* other : m_workRate) other->setValue(m_workRate[0]->value());
    m_filling = false;
    formChanged();
  });
  form->addRow(QStringLiteral("&Work rate:"), withMessage("work_rate", work));
  auto* injuries = new QWidget;
  auto* injuryRow = new QGridLayout(injuries);
  injuryRow->setContentsMargins(0, 0, 0, 0);
  for (std::size_t i = 0; i < roster::kInjuryOrderMax; ++i) {
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("injury.%1").arg(i + 1));
    if (i > 0) box->addItem(QString::fromUtf8(kNoInjury), QVariant());
    for (const roster::InjuryName& injury : roster::InjuryNames()) {
      box->addItem(ui::FromUtf8(std::string(injury.name)), QVariant(QChar(injury.letter)));
    }
    injuryRow->addWidget(box, static_cast<int>(i / 3), static_cast<int>(i % 3));
    m_injuries.push_back(box);
    connect(box, &QComboBox::currentIndexChanged, this, &BoxerEditorDialog::formChanged);
  }
  form->addRow(QStringLiteral("In&juries in turn:"), withMessage("injuries", injuries));

  // The expert's tokens: what the ratings give, and what he sets over them.
  m_expert = new QGroupBox(QStringLiteral("E&xpert: profile tokens"));
  m_expert->setObjectName(QStringLiteral("expert"));
  m_expert->setCheckable(true);
  m_expert->setChecked(false);
  auto* expertLayout = new QVBoxLayout(m_expert);
  m_tokens = new QTableWidget(roster::kTokenCount, 3);
  m_tokens->setObjectName(QStringLiteral("tokens"));
  m_tokens->setHorizontalHeaderLabels(
      {QStringLiteral("Token"), QStringLiteral("From the ratings"), QStringLiteral("Set to")});
  m_tokens->verticalHeader()->hide();
  m_tokens->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  m_tokens->setMinimumHeight((fontMetrics().height() + 6) * (roster::kTokenCount + 1));
  m_tokens->setWordWrap(false);
  m_tokens->horizontalHeader()->setStretchLastSection(true);
  m_tokens->setVisible(false);
  expertLayout->addWidget(m_tokens);
  auto* tokenMessage = withMessage("tokens", new QWidget);
  expertLayout->addWidget(tokenMessage);
  connect(m_expert, &QGroupBox::toggled, m_tokens, &QWidget::setVisible);
  connect(m_tokens, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (m_filling || item->column() != 2) return;
    formChanged();
  });
  form->addRow(m_expert);

  m_save = new QPushButton(QStringLiteral("&Save"));
  m_save->setObjectName(QStringLiteral("save"));
  m_save->setAutoDefault(false);
  auto* close = new QPushButton(QStringLiteral("&Close"));
  close->setAutoDefault(false);
  auto* saveRow = new QHBoxLayout;
  saveRow->addStretch();
  saveRow->addWidget(m_save);
  saveRow->addWidget(close);
  connect(m_save, &QPushButton::clicked, this, &BoxerEditorDialog::save);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // The form scrolls; Save and Close stay below it, in reach whatever the form's size.
  auto* middlePane = new QWidget;
  auto* middle = new QVBoxLayout(middlePane);
  middle->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidget(formBox);
  scroll->setWidgetResizable(true);
  scroll->setMinimumWidth(300);
  middle->addWidget(scroll);
  middle->addLayout(saveRow);

  // His chances against the class.
  auto* rightPane = new QWidget;
  auto* right = new QVBoxLayout(rightPane);
  right->setContentsMargins(0, 0, 0, 0);
  m_summary = new QLabel;
  m_summary->setObjectName(QStringLiteral("chancesSummary"));
  m_summary->setWordWrap(true);
  right->addWidget(m_summary);
  m_chances = new QTableWidget(0, 8);
  m_chances->setObjectName(QStringLiteral("chances"));
  m_chances->setHorizontalHeaderLabels({QStringLiteral("Opponent"), QStringLiteral("Win %"),
                                        QStringLiteral("KO"), QStringLiteral("TKO"),
                                        QStringLiteral("Dec."), QStringLiteral("Draw %"),
                                        QStringLiteral("Loss %"), QStringLiteral("Before: win %")});
  m_chances->verticalHeader()->hide();
  m_chances->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  m_chances->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_chances->setMinimumWidth(280);
  right->addWidget(m_chances);

  panes->addWidget(leftPane);
  panes->addWidget(middlePane);
  panes->addWidget(rightPane);
  panes->setStretchFactor(0, 0);
  panes->setStretchFactor(1, 1);
  panes->setStretchFactor(2, 1);
}

QLineEdit* BoxerEditorDialog::field(const std::string& name) const {
  auto found = m_fields.find(name);
  return found == m_fields.end() ? nullptr : found->second;
}

QLabel* BoxerEditorDialog::message(const std::string& field) const {
  auto found = m_messages.find(field);
  return found == m_messages.end() ? nullptr : found->second;
}

QSpinBox* BoxerEditorDialog::rating(const std::string& field) const {
  auto found = m_ratings.find(field);
  return found == m_ratings.end() ? nullptr : found->second;
}

void BoxerEditorDialog::fail(const std::string& what, const std::string& why) {
  resources::MessageBox box;
  box.id = kBoxId;
  box.caption = kCaption;
  box.text = what;
  box.explanation = why;
  resources::PresentMessage(box);
}

bool BoxerEditorDialog::loadDivision() {
  const std::optional<records::BoxerKey> selected = selectedKey();
  m_list->clear();
  if (data::Status read = roster::LoadDivision(*m_league, m_division, m_boxers); !read) {
    fail("The boxers cannot be read.", read.summary());
    return false;
  }
  std::map<records::BoxerKey, data::CareerLine> careers;
  (void)data::ListRatings(*m_league, m_division, 0, [&](const data::RatingsRecord& r) {
    careers[data::RatingsKey(r)] = data::ParseCareerLine(r);
    return true;
  });
  for (std::size_t i = 0; i < m_boxers.keys.size(); ++i) {
    engine::BoxerProfile profile;
    engine::ReadProfileText(engine::ProfileTextOf(m_boxers.records[i]), profile);
    const data::CareerLine& c = careers[m_boxers.keys[i]];
    auto* item = new QTreeWidgetItem(
        m_list,
        {Name(m_boxers.keys[i]), QStringLiteral("%1-%2-%3").arg(c.wins).arg(c.losses).arg(c.draws),
         QString::number(profile.spareNumber1)});
    item->setData(0, Qt::UserRole,
                  QByteArray(data::KeyText(m_boxers.keys[i]).c_str(),
                             static_cast<int>(records::kBoxerKeyLength)));
    if (selected && *selected == m_boxers.keys[i]) m_list->setCurrentItem(item);
  }
  for (int c = 0; c < 3; ++c) m_list->resizeColumnToContents(c);
  return true;
}

std::optional<records::BoxerKey> BoxerEditorDialog::selectedKey() const {
  const QTreeWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
  if (item == nullptr) return std::nullopt;
  const QByteArray bytes = item->data(0, Qt::UserRole).toByteArray();
  return data::KeyFromText(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void BoxerEditorDialog::showDraft(const roster::BoxerDraft& draft,
                                  std::optional<records::BoxerKey> was, bool fought) {
  m_was = was;
  m_fought = fought;
  m_stemEdited = was.has_value();
  if (data::Status read = roster::GatherLeagueFacts(*m_league, m_division, was, m_facts); !read) {
    fail("The league cannot be read.", read.message());
  }
  m_filling = true;
  m_fields["last"]->setText(ui::FromUtf8(draft.lastName));
  m_fields["first"]->setText(ui::FromUtf8(draft.firstName));
  m_fields["qualifier"]->setText(ui::FromUtf8(draft.qualifier));
  m_fields["stem"]->setText(ui::FromUtf8(draft.stem));
  for (const char* name : {"last", "first", "qualifier", "stem"}) {
    m_fields[name]->setReadOnly(fought);
    m_fields[name]->setToolTip(fought ? QString::fromUtf8(kFoughtNote) : QString());
  }
  for (const roster::RatingField& r : roster::RatingFields()) {
    m_ratings[r.field]->setValue(draft.ratings.*r.member);
  }
  const auto& work = draft.ratings.workRate;
  const bool same = std::all_of(work.begin(), work.end(), [&](int v) { return v == work[0]; });
  m_sameEveryRound->setChecked(same);
  for (std::size_t r = 0; r < work.size(); ++r) {
    m_workRate[r]->setValue(work[r]);
    m_workRate[r]->setEnabled(!same || r == 0);
  }
  for (std::size_t i = 0; i < m_injuries.size(); ++i) {
    QComboBox* box = m_injuries[i];
    if (i < draft.ratings.injuries.size()) {
      box->setCurrentIndex(box->findData(QVariant(QChar(draft.ratings.injuries[i]))));
    } else {
      box->setCurrentIndex(0);
    }
  }
  m_draft = draft;
  m_filling = false;
  showTokens(true);
  if (!draft.tokens.empty()) m_expert->setChecked(true);
  m_remove->setEnabled(was.has_value());
  m_export->setEnabled(was.has_value());

  // The opponents: every other man of the class. As he was before: fought once over every seed.
  m_opponentKeys.clear();
  m_opponents.clear();
  for (std::size_t i = 0; i < m_boxers.keys.size(); ++i) {
    if (was && m_boxers.keys[i] == *was) continue;
    m_opponentKeys.push_back(m_boxers.keys[i]);
    m_opponents.push_back(m_boxers.records[i]);
  }
  m_before.reset();
  m_shown.reset();
  startBefore();
  check();
  startChances(false);
  m_rest.start();
}

void BoxerEditorDialog::showTokens(bool overrides) {
  m_filling = true;
  const engine::BoxerProfile given = roster::ProfileFromRatings(m_draft.ratings);
  const engine::BoxerProfile profile = roster::ProfileOfDraft(m_draft);
  for (int i = 0; i < roster::kTokenCount; ++i) {
    const auto token = static_cast<roster::Token>(i);
    m_tokens->setItem(i, 0, Cell(ui::FromUtf8(std::string(roster::TokenField(token)))));
    m_tokens->setItem(i, 1, Cell(ui::FromUtf8(roster::TokenText(given, token))));
    if (m_tokens->item(i, 2) == nullptr) m_tokens->setItem(i, 2, Cell(QString(), true));
    const QString set =
        m_draft.tokens.has(token) ? ui::FromUtf8(roster::TokenText(profile, token)) : QString();
    if (overrides) m_tokens->item(i, 2)->setText(set);
  }
  m_filling = false;
}

void BoxerEditorDialog::readForm() {
  roster::BoxerDraft d = m_draft;
  d.lastName = m_fields["last"]->text().toStdString();
  d.firstName = m_fields["first"]->text().toStdString();
  d.qualifier = m_fields["qualifier"]->text().toStdString();
  if (!m_stemEdited && !m_was) {
    d.stem = roster::ProposeStemAgainst(*m_league, m_facts, d.lastName);
    m_filling = true;
    m_fields["stem"]->setText(ui::FromUtf8(d.stem));
    m_filling = false;
  } else {
    d.stem = m_fields["stem"]->text().toStdString();
  }
  for (const roster::RatingField& r : roster::RatingFields()) {
    d.ratings.*r.member = m_ratings[r.field]->value();
  }
  for (std::size_t r = 0; r < m_workRate.size(); ++r)
    d.ratings.workRate[r] = m_workRate[r]->value();
  d.ratings.injuries.clear();
  for (QComboBox* box : m_injuries) {
    const QVariant letter = box->currentData();
    if (letter.isValid()) d.ratings.injuries += static_cast<char>(letter.toChar().toLatin1());
  }
  m_messages["tokens"]->hide();
  std::string tokenProblem;
  for (int i = 0; i < roster::kTokenCount; ++i) {
    const auto token = static_cast<roster::Token>(i);
    const QTableWidgetItem* item = m_tokens->item(i, 2);
    const std::string text = item ? item->text().trimmed().toStdString() : std::string();
    if (text.empty()) {
      d.tokens.clear(token);
    } else if (auto wrong = roster::SetTokenFromText(d.tokens, token, text)) {
      tokenProblem = std::string(roster::TokenField(token)) + ": " + *wrong;
    }
  }
  m_draft = d;
  if (!tokenProblem.empty()) m_problems.push_back({"tokens", tokenProblem});
}

void BoxerEditorDialog::formChanged() {
  if (m_filling) return;
  m_problems.clear();
  readForm();
  showTokens(false);
  check();
  startChances(false);
  m_rest.start();
}

void BoxerEditorDialog::check() {
  std::vector<roster::FieldProblem> tokens;
  for (const roster::FieldProblem& p : m_problems) {
    if (p.field == "tokens") tokens.push_back(p);
  }
  m_problems = roster::CheckDraftAgainst(*m_league, m_facts, m_draft);
  m_problems.insert(m_problems.end(), tokens.begin(), tokens.end());
  for (auto& [field, label] : m_messages) {
    QString text;
    for (const roster::FieldProblem& p : m_problems) {
      std::string shown = p.field.rfind("tokens.", 0) == 0 ? "tokens" : p.field;
      if (shown == field) text += (text.isEmpty() ? "" : "\n") + ui::FromUtf8(p.message);
    }
    label->setText(text);
    label->setVisible(!text.isEmpty());
  }
  m_save->setEnabled(m_problems.empty());
}

void BoxerEditorDialog::startChances(bool complete) {
  ++m_generation;
  m_run.reset();
  m_shownComplete = false;
  records::BoxerRecord record;
  if (!roster::CheckDraft(m_draft).empty() || !roster::MakeDraftRecord(m_draft, record) ||
      m_opponents.empty()) {
    m_rest.stop();
    return;
  }
  m_run =
      runChances(record, complete ? roster::SeedSample{} : roster::EvenSample(roster::kLiveSample),
                 m_generation, complete, false);
  if (!m_shown) m_summary->setText(QString::fromUtf8(kFighting));
}

void BoxerEditorDialog::startBefore() {
  m_beforeRun.reset();
  if (!m_was) return;
  const auto at = std::find(m_boxers.keys.begin(), m_boxers.keys.end(), *m_was);
  if (at == m_boxers.keys.end()) return;
  const records::BoxerRecord record =
      m_boxers.records[static_cast<std::size_t>(at - m_boxers.keys.begin())];
  // The generation that showDraft's first run gets.
  m_beforeRun = runChances(record, roster::SeedSample{}, m_generation + 1, true, true);
}

std::unique_ptr<roster::DivisionChancesRun> BoxerEditorDialog::runChances(
    const records::BoxerRecord& record, const roster::SeedSample& seeds, unsigned generation,
    bool complete, bool before) {
  QPointer<BoxerEditorDialog> self(this);
  auto run = std::make_unique<roster::DivisionChancesRun>();
  run->start(
      record, m_opponents, m_rounds, m_division, seeds, m_threads,
      [self, generation, complete, before](const roster::DivisionChances& chances, bool whole) {
        if (!whole) return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, chances, complete, before] {
              if (self) self->takeChances(generation, chances, complete, before);
            },
            Qt::QueuedConnection);
      });
  return run;
}

void BoxerEditorDialog::takeChances(unsigned generation, const roster::DivisionChances& chances,
                                    bool complete, bool before) {
  if (before) {
    m_before = chances;
  } else {
    if (generation != m_generation) return;  // the form has changed since
    m_shown = chances;
    m_shownComplete = complete;
  }
  showChances();
  if (!before) emit chancesShown(complete);
}

void BoxerEditorDialog::showChances() {
  if (!m_shown) return;
  const roster::DivisionChances& now = *m_shown;
  m_chances->setRowCount(static_cast<int>(m_opponentKeys.size()));
  using records::BoutResult;
  for (std::size_t i = 0; i < m_opponentKeys.size() && i < now.tallies.size(); ++i) {
    const roster::BoutTally& t = now.tallies[i];
    const int row = static_cast<int>(i);
    auto way = [&](BoutResult result) { return t.wins[static_cast<std::size_t>(result)]; };
    m_chances->setItem(row, 0, Cell(Name(m_opponentKeys[i])));
    m_chances->setItem(row, 1, Cell(Pct(t.firstWins(), t.bouts)));
    m_chances->setItem(row, 2, Cell(Pct(way(BoutResult::Ko), t.bouts)));
    m_chances->setItem(row, 3,
                       Cell(Pct(way(BoutResult::Tko) + way(BoutResult::PhysicianTko), t.bouts)));
    m_chances->setItem(row, 4, Cell(Pct(way(BoutResult::Decision), t.bouts)));
    m_chances->setItem(row, 5, Cell(Pct(t.draws, t.bouts)));
    m_chances->setItem(row, 6, Cell(Pct(t.firstLosses(), t.bouts)));
    QString before;
    if (m_before && i < m_before->tallies.size()) {
      const roster::BoutTally& b = m_before->tallies[i];
      before = Pct(b.firstWins(), b.bouts);
    }
    m_chances->setItem(row, 7, Cell(before));
  }
  m_chances->resizeColumnsToContents();
  m_chances->resizeRowsToContents();
  const QString seeds = m_shownComplete ? QString::fromUtf8(kAll).arg(roster::kAllSeeds)
                                        : QString::fromUtf8(kSample).arg(roster::kLiveSample);
  const QString of = QString::number(m_opponentKeys.size() + 1);
  const QString rank = QString::number(now.expectedRank, 'f', 1);
  m_summary->setText(m_before
                         ? QString::fromUtf8(kRank).arg(
                               rank, of, QString::number(m_before->expectedRank, 'f', 1), seeds)
                         : QString::fromUtf8(kRankNew).arg(rank, of, seeds));
}

void BoxerEditorDialog::newBoxer() {
  roster::BoxerDraft draft;
  m_list->setCurrentItem(nullptr);
  m_expert->setChecked(false);
  showDraft(draft, std::nullopt, false);
  m_stemEdited = false;
  formChanged();  // the stem proposed from the name
}

bool BoxerEditorDialog::editBoxer(const records::BoxerKey& key) {
  records::BoxerRecord record;
  if (const data::Status read = data::ReadBoxer(*m_league, m_division, key, record); !read) {
    fail(data::FormatBoxerName(key) + " cannot be read.", read.message());
    return false;
  }
  roster::BoxerCareer career;
  (void)roster::ReadBoxerCareer(*m_league, m_division, record, career,
                                roster::LogScan::UnlessFought);
  m_expert->setChecked(false);
  showDraft(roster::DraftFromRecord(record), key, career.fought());
  return true;
}

bool BoxerEditorDialog::duplicateBoxer(const records::BoxerKey& key) {
  records::BoxerRecord record;
  if (!data::ReadBoxer(*m_league, m_division, key, record)) return false;
  roster::BoxerDraft draft = roster::DraftFromRecord(record);
  m_list->setCurrentItem(nullptr);
  showDraft(draft, std::nullopt, false);
  m_stemEdited = false;
  formChanged();  // a new stem; his name waits for a change, as its message says
  return true;
}

bool BoxerEditorDialog::removeBoxer(const records::BoxerKey& key) {
  if (data::Status removed = roster::RemoveNeverFoughtBoxer(*m_league, m_division, key); !removed) {
    fail(data::FormatBoxerName(key) + " stays.", removed.message());
    return false;
  }
  loadDivision();
  newBoxer();
  emit saved(BoxerSaved{m_division, key, std::nullopt});
  return true;
}

bool BoxerEditorDialog::importFile(const QString& path) {
  roster::DivisionSource source;
  if (data::Status read = roster::ReadDivisionSource(path.toStdString(), source); !read) {
    fail("The boxer cannot be imported.", read.message());
    return false;
  }
  if (source.boxers.size() != 1 || source.division != m_division) {
    fail("The boxer cannot be imported.",
         path.toStdString() + ": a boxer's source holds one boxer of " +
             data::DivisionName(m_division) + "; this one holds " +
             std::to_string(source.boxers.size()) + " of " + data::DivisionName(source.division));
    return false;
  }
  const roster::SourceBoxer& boxer = source.boxers.front();
  roster::BoxerDraft draft = roster::DraftFromSource(boxer);
  const records::BoxerKey key =
      data::MakeBoxerKey(draft.lastName, draft.firstName, draft.qualifier);
  const bool known =
      std::find(m_boxers.keys.begin(), m_boxers.keys.end(), key) != m_boxers.keys.end();
  bool fought = false;
  if (known) {
    records::BoxerRecord record;
    roster::BoxerCareer career;
    if (data::ReadBoxer(*m_league, m_division, key, record) &&
        roster::ReadBoxerCareer(*m_league, m_division, record, career,
                                roster::LogScan::UnlessFought)) {
      fought = career.fought();
    }
  }
  showDraft(draft, known ? std::optional(key) : std::nullopt, fought);
  m_stemEdited = true;
  return true;
}

bool BoxerEditorDialog::exportBoxer(const records::BoxerKey& key, const QString& path) {
  records::BoxerRecord record;
  if (!data::ReadBoxer(*m_league, m_division, key, record)) return false;
  bool exact = false;
  const roster::BoxerDraft draft = roster::DraftFromRecord(record, &exact);
  if (!exact) {
    fail(data::FormatBoxerName(key) + " cannot be exported.",
         "his record holds tokens that a roster source cannot give");
    return false;
  }
  QFile file(path);
  const std::string text = roster::FormatBoxerSource(m_division, draft);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.flush()) {
    fail(data::FormatBoxerName(key) + " cannot be exported.",
         path.toStdString() + ": " + file.errorString().toStdString());
    return false;
  }
  return true;
}

bool BoxerEditorDialog::save() {
  m_problems.clear();
  readForm();
  check();
  if (!m_problems.empty()) return false;
  const data::Status written =
      m_was ? roster::SaveChangedBoxer(*m_league, m_division, *m_was, m_draft)
            : roster::SaveNewBoxer(*m_league, m_division, m_draft);
  if (!written) {
    fail("The boxer cannot be saved.", written.message());
    return false;
  }
  const records::BoxerKey key =
      data::MakeBoxerKey(m_draft.lastName, m_draft.firstName, m_draft.qualifier);
  const BoxerSaved change{m_division, m_was, key};
  loadDivision();
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_list->topLevelItem(i);
    if (item->text(0) == Name(key)) m_list->setCurrentItem(item);
  }
  editBoxer(key);
  emit saved(change);
  return true;
}

void RunBoxerEditor(QWidget* frame, data::League& league, records::Division division, int rounds,
                    const std::function<void(const BoxerSaved&)>& saved) {
  BoxerEditorDialog dialog(frame, league, division, rounds);
  QObject::connect(&dialog, &BoxerEditorDialog::saved, &dialog, [&saved](const BoxerSaved& change) {
    if (saved) saved(change);
  });
  dialog.exec();
}

}  // namespace ringwald::views
