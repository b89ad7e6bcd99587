// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/commands.h"
#include "cli/data_cli.h"

namespace ringwald::cli {

std::string Said(std::string_view command) {
  std::string text = "ringwald-cli";
  if (!command.empty()) text += " " + std::string(command);
  return text + ": ";
}

namespace {

int g_writeError = 0;  // why the last flush of stdout failed

}  // namespace

bool FlushStdout() {
  errno = 0;
  std::cout.flush();
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good()) return true;
  if (errno != 0) g_writeError = errno;
  return false;
}

int FinishOutput(std::string_view command, int status) {
  if (FlushStdout()) return status;
  const int reason = g_writeError;
  std::cerr << Said(command) << "cannot write the output";
  if (reason != 0) std::cerr << ": " << std::strerror(reason);
  std::cerr << '\n';
  return kExitFailure;
}

std::string CsvRecord(std::initializer_list<std::string_view> fields) {
  std::string line;
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) line += ',';
    first = false;
    line += CsvField(field);
  }
  line += "\r\n";
  return line;
}

}  // namespace ringwald::cli
