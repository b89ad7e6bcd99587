// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program. Opens the league (--data DIR, else RINGWALD_DATA, else the league chosen
// last from the League popup, else the user's data folder; made on first use), makes the frame with
// its fight-card bar, runs the event loop, and returns 0 after the frame is closed. --version and
// --help are answered before any window is made, so they work without a display; without one the
// program says so, names the terminal program and ends with 1; an argument it does not take ends it
// with 2 before the league is opened.

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/desktop_settings.h"
#include "app/frame.h"
#include "app/league_start.h"
#include "data/league_folder.h"
#include "resources/error_report.h"
#include "resources/version.h"
#include "ui/error_boxes.h"

namespace {

// Milliseconds since the process was started (its start time in /proc/self/stat, in clock
// ticks since boot), so that loading the libraries counts too; -1 when it cannot be read.
long long MillisecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text;
  std::getline(stat, text);
  const std::size_t nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos) return -1;
  std::istringstream fields(text.substr(nameEnd + 1));
  std::string field;
  // The start time is the 22nd field; the 2nd (the name) ends at the parenthesis.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return -1;
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const long perSecond = sysconf(_SC_CLK_TCK);
  if (perSecond <= 0) return -1;
  const long long nowMs = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  return nowMs - static_cast<long long>(ticks * 1000 / static_cast<unsigned long long>(perSecond));
}

constexpr char kUsage[] =
    "Usage: ringwald [OPTIONS]\n"
    "Ringwald: a boxing simulator and record keeper for the desktop.\n"
    "\n"
    "Options:\n"
    "  --data DIR     The league folder (default: $RINGWALD_DATA, else the\n"
    "                 league opened last with League > Open League..., else\n"
    "                 $XDG_DATA_HOME/ringwald, else ~/.local/share/ringwald)\n"
    "  -h, --help     Print this help and exit\n"
    "  --version      Print the version and licence and exit\n"
    "\n"
    "Example:\n"
    "  ringwald --data ~/leagues/1991\n";

// While the application object is made, Qt's platform plugin either reaches a display or ends
// the program with a fatal message that blames the installation. That message is replaced by
// one that says what is missing and what works without a display; the plugin's own warnings of
// that moment (qt.qpa.*) go with it.
QtMessageHandler g_qtMessages = nullptr;

void StartingMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) {
      std::fprintf(stderr, "ringwald: cannot open the display %s to show the window on",
                   display && *display ? display : wayland);
    } else {
      std::fputs(
          "ringwald: there is no display to show the window on (DISPLAY and "
          "WAYLAND_DISPLAY are not set)",
          stderr);
    }
    std::fputs(
        "; the terminal program ringwald-cli fights bouts and reads the league without "
        "one (ringwald-cli --help)\n",
        stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  const bool platform =
      context.category && std::string_view(context.category).starts_with("qt.qpa");
  if (!platform && g_qtMessages) g_qtMessages(type, context, text);
}

class SilentPresenter final : public ringwald::resources::MessagePresenter {
 public:
  void present(const ringwald::resources::MessageBox&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--version") {
      std::printf("ringwald %s\n%s\n", ringwald::resources::kVersion,
                  ringwald::resources::kLicenceNotice);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  QElapsedTimer sinceStart;
  sinceStart.start();
  g_qtMessages = qInstallMessageHandler(StartingMessages);
  QApplication application(argc, argv);
  qInstallMessageHandler(g_qtMessages);
  if (const std::optional<QString> unknown =
          ringwald::app::UnknownArgument(QApplication::arguments())) {
    std::fprintf(stderr,
                 "ringwald: %s: not an option of the program (ringwald --help lists them)\n",
                 qPrintable(*unknown));
    return 2;
  }
  // The name is the class of the window (WM_CLASS "ringwald", "Ringwald"), which the desktop
  // entry names as StartupWMClass; the entry's own name ties the window to it on Wayland.
  QApplication::setApplicationName(QStringLiteral("Ringwald"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.ringwald.Ringwald"));
  QApplication::setQuitOnLastWindowClosed(true);

  ringwald::app::InstallDefaultHooks();
  // The league chosen last from the League popup, unless --data or RINGWALD_DATA names another.
  const ringwald::app::DesktopSettings settings = ringwald::app::ReadDesktopSettings();
  ringwald::data::LeagueOpening league = ringwald::data::OpenLeague(
      ringwald::app::LeagueToOpen(ringwald::app::LeagueOption(QApplication::arguments()), settings),
      true);
  // A league that cannot be read still gets its frame, whose empty lists say nothing: the one
  // box below says why. Without even a folder, a name that cannot exist, so that nothing is
  // written anywhere.
  ringwald::data::League opened =
      league.league
          ? std::move(*league.league)
          : ringwald::data::League(league.folder.empty() ? "/nonexistent/ringwald" : league.folder);
  if (league.seeded) {
    std::fprintf(stderr, "ringwald: made a new league in %s", league.folder.c_str());
    if (!league.seededFrom.empty()) {
      std::fprintf(stderr, " from the one beside the program in %s, which is no longer used",
                   league.seededFrom.c_str());
    }
    std::fputc('\n', stderr);
  }
  int result = 0;
  {
    // The bar fills its lists while the frame is made: boxes from then on are the program's.
    ringwald::ui::MessageBoxPresenter* boxes = ringwald::ui::InstallMessageBoxes(nullptr);
    // Without a league to read, the bar's empty lists say nothing: the one box below says why.
    SilentPresenter silent;
    ringwald::resources::MessagePresenter* shown =
        league.readable() ? nullptr : ringwald::resources::SetMessagePresenter(&silent);
    ringwald::app::Frame frame(std::move(opened));
    if (shown) ringwald::resources::SetMessagePresenter(shown);
    boxes->setOwner(&frame);
    ringwald::app::ApplyDesktopSettings(frame, settings);
    frame.show();
    // Once the frame is up: bouts the opening set aside, then what keeps the league from use.
    QTimer::singleShot(0, &frame,
                       [&frame, &league] { ringwald::app::ReportLeagueOpening(frame, league); });
    // RINGWALD_TIMING=1 reports how long the frame took to come up (see scripts/screenshot.sh).
    if (std::getenv("RINGWALD_TIMING")) {
      QTimer::singleShot(0, &frame, [&sinceStart] {
        std::fprintf(stderr,
                     "ringwald: frame shown %lld ms after main, %lld ms after the process start\n",
                     static_cast<long long>(sinceStart.elapsed()), MillisecondsSinceProcessStart());
      });
    }
    result = QApplication::exec();
    ringwald::app::WriteDesktopSettings(ringwald::app::SettingsOf(frame));
    ringwald::ui::UninstallMessageBoxes();
  }
  return result;
}
