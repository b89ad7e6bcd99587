// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_settings.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/fight_card.h"
#include "app/frame.h"
#include "data/data_path.h"
#include "data/league_folder.h"
#include "engine/bout_length.h"
#include "ui/desktop_session.h"

namespace ringwald::app {
namespace {

constexpr char kGeometryKey[] = "frame/geometry";
constexpr char kPortKey[] = "printer/port";
constexpr char kDriverKey[] = "printer/driver";
constexpr char kKindKey[] = "printer/kind";
constexpr char kDataSizeKey[] = "printer/dataSize";
constexpr char kVariableKey[] = "printer/variable";
constexpr char kDivisionKey[] = "fightCard/division";
constexpr char kRoundsKey[] = "fightCard/rounds";
constexpr char kLeagueKey[] = "league/chosen";
constexpr char kRecentLeaguesKey[] = "league/recent";

constexpr int kLongestSetupPart = 64 * 1024;  // a device mode is a few hundred bytes
constexpr int kSetupKinds = 3;                // plain, device mode, environment

// An int entry, nullopt when it is missing or not a number.
std::optional<int> IntEntry(const QSettings& file, const char* key) {
  const QVariant value = file.value(QLatin1String(key));
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  // The whole text must be a number: "12" gives 12, while "12a" clears ok and counts as missing.
  const int number = value.toString().toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

// The printer block kept in the file, nullopt unless it is whole and names a printer that can
// still be opened.
std::optional<ui::SetupBlock> PrinterEntry(const QSettings& file) {
  const std::optional<int> kind = IntEntry(file, kKindKey);
  const std::optional<int> dataSize = IntEntry(file, kDataSizeKey);
  // Decoding aborts on a bad character and then yields an empty array, which the check below
  // refuses like a missing entry.
  const QByteArray variable =
      QByteArray::fromBase64(file.value(QLatin1String(kVariableKey)).toString().toLatin1(),
                             QByteArray::AbortOnBase64DecodingErrors);
  // The ranges are checked before the casts to 16 bits: a data size of 65536 would otherwise
  // become 0 unnoticed. Valid kinds are 0 to 2.
  if (!kind || *kind < 0 || *kind >= kSetupKinds || !dataSize || *dataSize < 0 ||
      *dataSize > 0xFFFF || variable.isEmpty() || variable.size() > kLongestSetupPart) {
    return std::nullopt;
  }
  ui::SetupBlock block;
  block.port = file.value(QLatin1String(kPortKey)).toString().toStdString();
  block.driver = file.value(QLatin1String(kDriverKey)).toString().toStdString();
  block.kind = static_cast<std::uint16_t>(*kind);
  block.dataSize = static_cast<std::uint16_t>(*dataSize);
  block.variable.assign(variable.begin(), variable.end());
  // Opening the printer once is the test that it still exists; the result is not kept.
  if (block.deviceName().empty() || !ui::CreatePrinterDC(&block)) return std::nullopt;
  return block;
}

}  // namespace

QString DesktopSettingsPath() {
  if (!ui::Session().settingsPath.isEmpty()) return ui::Session().settingsPath;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/ringwald/ringwald.conf");
}

DesktopSettings ReadDesktopSettings() {
  DesktopSettings settings;
  QSettings file(DesktopSettingsPath(), QSettings::IniFormat);
  // A file that cannot be read or parsed at all is the same as none.
  if (file.status() != QSettings::NoError) return settings;
  settings.frameGeometry = file.value(QLatin1String(kGeometryKey)).toByteArray();
  settings.printer = PrinterEntry(file);
  if (const auto division = IntEntry(file, kDivisionKey); division && data::IsDivision(*division)) {
    settings.division = division;
  }
  if (const auto rounds = IntEntry(file, kRoundsKey); rounds && engine::IsBoutLength(*rounds)) {
    settings.rounds = rounds;
  }
  // Only absolute folders: a relative one would depend on where the program was started.
  const auto absolute = [](const QString& folder) { return folder.startsWith(QLatin1Char('/')); };
  if (const QString league = file.value(QLatin1String(kLeagueKey)).toString(); absolute(league)) {
    settings.league = league.toStdString();
  }
  for (const QString& folder : file.value(QLatin1String(kRecentLeaguesKey)).toStringList()) {
    if (absolute(folder) && !settings.recentLeagues.contains(folder)) {
      settings.recentLeagues << folder;
    }
  }
  return settings;
}

std::optional<std::string> LeagueToOpen(const std::optional<std::string>& option,
                                        const DesktopSettings& settings) {
  if (option) return option;
  if (const char* named = std::getenv(data::kLeagueEnvironment); named && *named) {
    return std::nullopt;
  }
  // A chosen league that is gone is not made again in its place: the default league opens.
  if (settings.league && data::HoldsLeague(*settings.league)) return settings.league;
  return std::nullopt;
}

bool WriteDesktopSettings(const DesktopSettings& settings) {
  const QString path = DesktopSettingsPath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Written whole beside the old file and renamed over it: a file that could not be parsed is
  // replaced, and a run that ends while writing leaves the old one.
  const QString fresh = path + QStringLiteral(".new");
  QFile::remove(fresh);
  {
    QSettings file(fresh, QSettings::IniFormat);
    if (!settings.frameGeometry.isEmpty()) {
      file.setValue(QLatin1String(kGeometryKey), settings.frameGeometry);
    }
    if (settings.printer) {
      const ui::SetupBlock& block = *settings.printer;
      file.setValue(QLatin1String(kPortKey), QString::fromStdString(block.port));
      file.setValue(QLatin1String(kDriverKey), QString::fromStdString(block.driver));
      file.setValue(QLatin1String(kKindKey), int(block.kind));
      file.setValue(QLatin1String(kDataSizeKey), int(block.dataSize));
      const QByteArray variable(reinterpret_cast<const char*>(block.variable.data()),
                                static_cast<qsizetype>(block.variable.size()));
      file.setValue(QLatin1String(kVariableKey), QString::fromLatin1(variable.toBase64()));
    }
    if (settings.division) file.setValue(QLatin1String(kDivisionKey), *settings.division);
    if (settings.rounds) file.setValue(QLatin1String(kRoundsKey), *settings.rounds);
    if (settings.league) {
      file.setValue(QLatin1String(kLeagueKey), QString::fromStdString(*settings.league));
    }
    if (!settings.recentLeagues.isEmpty()) {
      file.setValue(QLatin1String(kRecentLeaguesKey), settings.recentLeagues);
    }
    file.sync();
    if (file.status() != QSettings::NoError) return false;
  }
  return std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) ==
         0;
}

DesktopSettings SettingsOf(const Frame& frame) {
  DesktopSettings settings;
  settings.frameGeometry = frame.saveGeometry();
  if (frame.setup()) settings.printer = *frame.setup();
  if (!frame.chosenLeague().empty()) settings.league = frame.chosenLeague();
  settings.recentLeagues = frame.recentLeagues();
  if (const FightCard* card = frame.fightCard()) {
    const records::Division division = card->weightClassList()->currentIndex();
    if (data::IsDivision(division)) settings.division = division;
    const int rounds = card->rounds();
    if (engine::IsBoutLength(rounds)) settings.rounds = rounds;
  }
  return settings;
}

void ApplyDesktopSettings(Frame& frame, const DesktopSettings& settings) {
  // A geometry that does not restore leaves the default placement.
  if (!settings.frameGeometry.isEmpty() && frame.restoreGeometry(settings.frameGeometry)) {
    FitToScreen(frame);
  }
  if (settings.printer) frame.setSetup(std::make_unique<ui::SetupBlock>(*settings.printer));
  if (settings.league) frame.setChosenLeague(*settings.league);
  frame.setRecentLeagues(settings.recentLeagues);
  FightCard* card = frame.fightCard();
  if (!card) return;
  if (settings.division && *settings.division < card->weightClassList()->count()) {
    card->weightClassList()->setCurrentIndex(*settings.division);
  }
  if (settings.rounds) {
    QComboBox* rounds = card->roundsList();
    const int index = rounds->findData(*settings.rounds);
    if (index >= 0) rounds->setCurrentIndex(index);
  }
}

}  // namespace ringwald::app
