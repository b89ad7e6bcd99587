// SPDX-License-Identifier: GPL-3.0-or-later
// ringwald-cli's answers to command lines it cannot run: the nearest commands and the list of
// them, exit status 2, and the typed word echoed short and printable however it was typed.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace ringwald::cli {
namespace {

using testing::RunCli;

struct UsageCase {
  std::vector<std::string> args;
  std::vector<std::string> said;  // each on stderr
};

TEST(CliUsage, MistypedCommandsGetTheNearestAndTheList) {
  const UsageCase cases[] = {
      {{"figt"},
       {"'figt' is not a command; did you mean 'fight'?", "Commands: fight, odds, season,"}},
      {{"stat", "heavy"}, {"did you mean 'stats'?"}},
      {{"roster", "bild", "a", "b"},
       {"ringwald-cli roster: 'bild' is not a command; did you mean 'build'?",
        "Commands: build, update, export"}},
      {{"xyzzy"}, {"'xyzzy' is not a command\nCommands: fight"}},
      {{"help", "figt"}, {"ringwald-cli help: 'figt' is not a command; did you mean 'fight'?"}},
      // Options and their values get the nearest too, and the parser's own refusals the
      // command's name.
      {{"stats", "heavy", "--srot", "wins"},
       {"ringwald-cli stats: '--srot' is not an option; did you mean '--sort'?\n"
        "Run 'ringwald-cli stats --help' for more.\n"}},
      {{"stats", "heavy", "--sort", "win"},
       {"ringwald-cli stats: --sort: 'win' is not an order; did you mean 'wins'?\n"}},
      {{"boxers", "--json", "--csv", "heavy"}, {"ringwald-cli boxers: --csv excludes --json"}},
      {{"bouts", "--dtaa", "x"},
       {"ringwald-cli bouts: '--dtaa' is not an option; did you mean '--data'?"}},
      // Numbers are refused in the words the commands' own checks use.
      {{"calibrate", "--seeds", "0"},
       {"ringwald-cli calibrate: --seeds: must be a whole number from 1 to 65536, not '0'\n"}},
      {{"odds", "--threads", "two"},
       {"ringwald-cli odds: --threads: must be a whole number from 1 to 1024, not 'two'\n"}},
  };
  for (const UsageCase& c : cases) {
    testing::CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << c.args.front();
    EXPECT_TRUE(run.out.empty()) << run.out;
    for (const std::string& text : c.said) {
      EXPECT_NE(run.err.find(text), std::string::npos) << c.args.front() << ":\n" << run.err;
    }
  }
}

TEST(CliUsage, ALongOrOddWordIsEchoedCutAndPrintable) {
  testing::CliRun run = RunCli({std::string(100000, 'x')});
  EXPECT_EQ(run.status, 2);
  // The bound proves the cut: echoing all 100,000 characters would far exceed 400 bytes.
  EXPECT_LT(run.err.size(), 400u) << run.err.substr(0, 400);
  EXPECT_NE(run.err.find("(cut; 100000 characters)"), std::string::npos) << run.err.substr(0, 400);

  // An invalid UTF-8 byte and a screen-clearing escape sequence must come back as visible hex
  // text, not reach the terminal raw.
  run = RunCli({"fi\xff\x1b[2J"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("'fi\\xFF\\x1B[2J' is not a command"), std::string::npos) << run.err;
}

// The commands a --help text lists under "Subcommands:" or a heading that ends in "commands:".
std::vector<std::string> ListedCommands(const std::string& help) {
  std::vector<std::string> commands;
  std::istringstream lines(help);
  bool listing = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "Subcommands:" ||
        (line.size() > 10 && line.substr(line.size() - 10) == " commands:")) {
      listing = true;
    } else if (listing && line.rfind("  ", 0) == 0) {
      commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    } else {
      listing = false;
    }
  }
  return commands;
}

struct ListedCommand {
  std::vector<std::string> path;  // the words that name it; empty for the program itself
  std::string help;               // its --help text
};

// The program and every command its help lists, and the commands those list, with their help.
std::vector<ListedCommand> EveryCommand() {
  std::vector<ListedCommand> commands = {{{}, {}}};
  for (std::size_t i = 0; i < commands.size(); ++i) {
    std::vector<std::string> args = commands[i].path;
    args.push_back("--help");
    testing::CliRun help = RunCli(args);
    EXPECT_EQ(help.status, 0) << help.err;
    commands[i].help = help.out;
    for (const std::string& command : ListedCommands(help.out)) {
      std::vector<std::string> path = commands[i].path;
      path.push_back(command);
      commands.push_back({path, {}});
    }
  }
  return commands;
}

std::string Joined(const std::vector<std::string>& path) {
  std::string joined;
  for (const std::string& word : path) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// Every command's help ends with an example of itself, and names what each option takes in the
// commands' own placeholders (NUMBER, DIVISION, FILE, NAME...), never the parser's types.
TEST(CliUsage, EveryCommandsHelpEndsWithAnExampleOfItself) {
  const std::vector<ListedCommand> commands = EveryCommand();
  for (const ListedCommand& command : commands) {
    if (command.path.empty()) continue;
    const std::string path = Joined(command.path);
    EXPECT_NE(command.help.find("\n  ringwald-cli " + path + " "), std::string::npos)
        << path << " has no example of itself:\n"
        << command.help;
    EXPECT_TRUE(command.help.find("\nExample:\n") != std::string::npos ||
                command.help.find("\nExamples:\n") != std::string::npos)
        << command.help;
    for (const char* parserType : {" TEXT", " INT", " UINT", " FLOAT", "REQUIRED"}) {
      EXPECT_EQ(command.help.find(parserType), std::string::npos)
          << path << " shows" << parserType << ":\n"
          << command.help;
    }
  }
  EXPECT_GT(commands.size(), 10u);
  // A bout length is a NUMBER with its choices, whichever option asks for it.
  const std::string season = RunCli({"season", "--help"}).out;
  for (const char* lengths : {"--rounds NUMBER:{3,6,10,12,15}", "--title-bout NUMBER:{12,15}"}) {
    EXPECT_NE(season.find(lengths), std::string::npos) << lengths << " in\n" << season;
  }
}

// A command line that a command cannot take is refused in that command's name, whichever
// command it is: "ringwald-cli COMMAND: ...".
TEST(CliUsage, EveryCommandsRefusalStartsWithTheProgramAndTheCommand) {
  for (const ListedCommand& command : EveryCommand()) {
    std::vector<std::string> args = command.path;
    args.push_back("--no-such-option");
    const testing::CliRun run = RunCli(args);
    const std::string path = Joined(command.path);
    EXPECT_EQ(run.status, 2) << path << ":\n" << run.err;
    EXPECT_EQ(run.err.rfind("ringwald-cli" + (path.empty() ? "" : " " + path) + ": ", 0), 0u)
        << path << ":\n"
        << run.err;
  }
}

TEST(CliUsage, HelpIsACommandToo) {
  for (const std::vector<std::string>& path :
       {std::vector<std::string>{}, {"fight"}, {"roster", "build"}}) {
    std::vector<std::string> help = {"help"};
    help.insert(help.end(), path.begin(), path.end());
    std::vector<std::string> option = path;
    option.push_back("--help");
    testing::CliRun asked = RunCli(help);
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.out, RunCli(option).out) << help.back();
  }
  // The program's help groups the commands and ends with examples, the exit statuses and where
  // the documents are.
  const std::string top = RunCli({"--help"}).out;
  for (const char* part : {"\nBout commands:\n  fight ", "\nBout log commands:\n  bouts ",
                           "\nExamples:\n  ringwald-cli ", "130", "143", "json.md"}) {
    EXPECT_NE(top.find(part), std::string::npos) << part << " in\n" << top;
  }
  // Every command sits under one of those headings, none under CLI11's own "Subcommands".
  EXPECT_EQ(top.find("\nSubcommands:"), std::string::npos) << top;
  EXPECT_NE(top.find("\nDivision commands:\n  boxers "), std::string::npos) << top;
}

TEST(CliUsage, VersionAndHelpNameTheProgram) {
  testing::CliRun version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("ringwald-cli ", 0), 0u) << version.out;
  testing::CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: ringwald-cli"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace ringwald::cli
