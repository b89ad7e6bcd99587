// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How ringwald-cli's commands end their output and name themselves in messages: stdout flushed
// and checked once the command is done, so that a full disk or a closed file is an error and not
// a quiet loss; comma-separated values as RFC 4180 writes them.

#include <initializer_list>
#include <string>
#include <string_view>

namespace ringwald::cli {

// "ringwald-cli stats: ": how every message of a command starts.
std::string Said(std::string_view command);

// Flushes stdout now (before a line on stderr that should follow it); false when that failed, the
// reason kept for FinishOutput.
bool FlushStdout();

// Flushes stdout and returns `status`, or kExitFailure after "ringwald-cli COMMAND: cannot write
// the output: REASON" when anything written to stdout was lost.
int FinishOutput(std::string_view command, int status);

// One CSV record: the fields joined by commas, each quoted when it holds a comma, a quote or a
// line break (a quote doubled), and the record ended by CR LF.
std::string CsvRecord(std::initializer_list<std::string_view> fields);

}  // namespace ringwald::cli
