// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli: the bout engine and the division data from a terminal.

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/data_cli.h"
#include "cli/output.h"
#include "cli/suggest.h"
#include "data/echoed_text.h"
#include "resources/version.h"

namespace {

using ringwald::cli::Said;

// The leading words of the command line that should name commands, checked before CLI11 parses
// them, so that a mistyped command gets the nearest ones and the list. An empty string when
// every such word names a command.
std::string UnknownCommand(CLI::App& app, int argc, char** argv) {
  CLI::App* level = &app;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.empty() || word.front() == '-') return {};
    if (level == &app && word == "help") return {};  // help checks the words after it
    std::vector<std::string> names;
    CLI::App* next = nullptr;
    for (CLI::App* sub : level->get_subcommands([](CLI::App*) { return true; })) {
      names.push_back(sub->get_name());
      if (sub->get_name() == word) next = sub;
    }
    if (names.empty()) return {};
    if (next == nullptr) return Said(path) + ringwald::cli::NotAChoice(word, "command", names);
    level = next;
    path += (path.empty() ? "" : " ") + next->get_name();
  }
  return {};
}

// The command the parser got to, as typed ("roster build"); empty for the program itself.
std::string ParsedPath(const CLI::App& app) {
  std::string path;
  const CLI::App* level = &app;
  while (true) {
    std::vector<CLI::App*> parsed = level->get_subcommands();
    if (parsed.empty()) break;
    level = parsed.front();
    path += (path.empty() ? "" : " ") + level->get_name();
  }
  return path;
}

CLI::App* Command(CLI::App& app, const std::string& path) {
  CLI::App* level = &app;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find(' ', start);
    if (end == std::string::npos) end = path.size();
    level = level->get_subcommand(path.substr(start, end - start));
    start = end + 1;
  }
  return level;
}

// An option the command does not have, with the nearest of those it has.
std::string UnknownOption(CLI::App& command, const std::string& word) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  for (const CLI::App* parent = command.get_parent(); parent; parent = parent->get_parent()) {
    for (const CLI::Option* option : parent->get_options()) {
      for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
  }
  const std::string option = word.substr(0, word.find('='));
  return ringwald::cli::NotAChoice(option, "option", names, false);
}

// CLI11's refusals in the program's style: the command's name first, the nearest option for an
// unknown one, and where to read more.
int ParseFailure(CLI::App& app, const CLI::ParseError& e) {
  const std::string path = ParsedPath(app);
  CLI::App* command = Command(app, path);
  std::string message = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    std::vector<std::string> extras = command->remaining();
    if (extras.empty()) extras = app.remaining();
    // An unknown option leaves its value behind as a word nobody expects: the option is the
    // mistake to name.
    const bool options = std::any_of(extras.begin(), extras.end(),
                                     [](const std::string& w) { return w.rfind("-", 0) == 0; });
    message.clear();
    for (const std::string& word : extras) {
      const bool option = word.rfind("-", 0) == 0;
      if (options && !option) continue;
      if (!message.empty()) message += "\n" + Said(path);
      message += option ? UnknownOption(*command, word)
                        : ringwald::data::Echoed(word) + " was not expected";
    }
    if (message.empty()) message = e.what();
  }
  std::cerr << Said(path) << message << "\nRun '" << app.get_name() << (path.empty() ? "" : " ")
            << path << " --help' for more.\n";
  return ringwald::cli::kExitUsage;
}

// The help lists the commands by what they are for; each heading ends in "commands".
void GroupCommands(CLI::App& app) {
  const std::pair<const char*, std::vector<const char*>> groups[] = {
      {"Bout commands", {"fight", "odds", "season"}},
      {"Division commands", {"boxers", "boxer", "record", "stats", "rankings", "titles"}},
      {"Bout log commands", {"bouts", "replay", "undo"}},
      {"League commands", {"backup", "restore", "roster"}},
      {"Other commands", {"calibrate", "help"}},
  };
  for (const auto& [group, names] : groups) {
    for (const char* name : names) app.get_subcommand(name)->group(group);
  }
}

constexpr const char* kProgramFooter =
    "Examples:\n"
    "  ringwald-cli boxers heavyweight\n"
    "  ringwald-cli fight --division heavyweight --rounds 12 BORYSENKO KENMAN\n"
    "  ringwald-cli record heavyweight BORYSENKO --json\n"
    "  ringwald-cli help fight\n"
    "\n"
    "Exit status:\n"
    "  0 done; 1 a failure, said on stderr (a file that cannot be read or written, output that\n"
    "  cannot be written); 2 a command line that cannot be run; 130 a season stopped by Ctrl+C\n"
    "  (SIGINT), 143 one stopped by SIGTERM; 141 when the reader of the output went away\n"
    "  (SIGPIPE).\n"
    "\n"
    "Documentation:\n"
    "  man ringwald-cli and https://ringwald.example.org/; every command's JSON document is\n"
    "  described in json.md among the package's documents (docs/json.md in the source).";

// ringwald-cli help [COMMAND...]: the help of the program or of one of its commands.
void RegisterHelpCommand(CLI::App& app, ringwald::cli::CommandResult& result) {
  auto words = std::make_shared<std::vector<std::string>>();
  CLI::App* help = app.add_subcommand("help", "Show the help of ringwald-cli or of one command");
  help->add_option("COMMAND", *words, "The command, and its subcommand where it has some")
      ->type_name("");
  ringwald::cli::SetExamples(help, {"help fight", "help roster build"});
  help->callback([&app, help, words, &result] {
    CLI::App* level = &app;
    std::string path;
    for (const std::string& word : *words) {
      std::vector<std::string> names;
      CLI::App* next = nullptr;
      for (CLI::App* sub : level->get_subcommands([help](CLI::App* s) { return s != help; })) {
        names.push_back(sub->get_name());
        if (sub->get_name() == word) next = sub;
      }
      if (next == nullptr) {
        std::cerr << Said(path.empty() ? "help" : "help " + path)
                  << ringwald::cli::NotAChoice(word, "command", names) << '\n';
        result.status = ringwald::cli::kExitUsage;
        return;
      }
      level = next;
      path += (path.empty() ? "" : " ") + next->get_name();
    }
    // The formatter itself: App::help would show the help of this very command.
    std::cout << level->get_formatter()->make_help(
        level, path.empty() ? app.get_name() : app.get_name() + " " + path,
        CLI::AppFormatMode::Normal);
  });
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (| head) ends the program quietly, as it does any other.
  std::signal(SIGPIPE, SIG_DFL);
  // Output that is not read on a terminal is kept until the command ends (or flushes it), so
  // that a write that fails is the last flush's and its reason is known ("No space left on
  // device"): a failed write in the middle of a line leaves errno to whatever comes after it.
  static char outputBuffer[1 << 20];
  if (::isatty(STDOUT_FILENO) != 1) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  CLI::App app{"Ringwald from the terminal: fight bouts, read records and statistics.",
               "ringwald-cli"};
  app.set_version_flag("--version",
                       std::string("ringwald-cli ") + ringwald::resources::kVersion + "\n" +
                           ringwald::resources::kLicenceNotice,
                       "Print the version and licence and exit");
  app.require_subcommand(1);
  app.get_formatter()->label("REQUIRED", "(required)");
  app.add_option("--data", ringwald::cli::LeagueFolderOption(), ringwald::cli::kDataOptionHelp)
      ->type_name("FOLDER");
  app.footer(kProgramFooter);
  ringwald::cli::CommandResult result;
  // Commands register here, each in its group of the help.
  ringwald::cli::RegisterFightCommand(app, result);
  ringwald::cli::RegisterOddsCommand(app, result);
  ringwald::cli::RegisterSeasonCommand(app, result);
  ringwald::cli::RegisterBoxersCommand(app, result);
  ringwald::cli::RegisterBoxerCommand(app, result);
  ringwald::cli::RegisterRecordCommand(app, result);
  ringwald::cli::RegisterStatsCommand(app, result);
  ringwald::cli::RegisterRankingsCommand(app, result);
  ringwald::cli::RegisterTitlesCommand(app, result);
  ringwald::cli::RegisterBoutLogCommands(app, result);
  ringwald::cli::RegisterLeagueCommands(app, result);
  ringwald::cli::RegisterRosterCommand(app, result);
  ringwald::cli::RegisterCalibrateCommand(app, result);
  RegisterHelpCommand(app, result);
  GroupCommands(app);
  if (std::string unknown = UnknownCommand(app, argc, argv); !unknown.empty()) {
    std::cerr << unknown << "\nRun '" << app.get_name() << " --help' for more.\n";
    return ringwald::cli::kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      // --help and --version, flushed by FinishOutput rather than by the parser's std::endl.
      std::ostringstream out;
      app.exit(e, out, std::cerr);
      std::cout << out.str();
      return ringwald::cli::FinishOutput(ParsedPath(app), ringwald::cli::kExitOk);
    }
    return ParseFailure(app, e);
  }
  return ringwald::cli::FinishOutput(ParsedPath(app), result.status);
}
