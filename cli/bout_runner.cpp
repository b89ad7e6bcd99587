// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/bout_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <iostream>
#include <iterator>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "data/echoed_text.h"
#include "engine/line_sink.h"

namespace ringwald::cli {
namespace {

class StreamLineSink final : public engine::LineSink {
 public:
  explicit StreamLineSink(std::ostream& out) : m_out(out) {}
  void writeLine(std::string_view line) override {
    m_out.write(line.data(), static_cast<std::streamsize>(line.size()));
    m_out.put('\n');
  }

 private:
  std::ostream& m_out;
};

}  // namespace

std::string ResultLine(const engine::Bout& bout) {
  const engine::Boxer* winner = bout.winner();
  // The winner is matched by address against the bout's own two boxers, so a null pointer gives
  // "none".
  const char* side = winner == &bout.first()    ? "first"
                     : winner == &bout.second() ? "second"
                                                : "none";
  // Every result except Decision and Draw counts as a stoppage and gets its round printed.
  const bool stopped =
      bout.result() != records::BoutResult::Decision && bout.result() != records::BoutResult::Draw;
  std::string line = "RESULT code=" + std::to_string(static_cast<int>(bout.result())) +
                     " winner=" + side + " stoppageRound=";
  line += stopped ? std::to_string(bout.stoppageRound()) : std::string("-");
  return line;
}

int RunNarratedBout(const engine::BoutRequest& request, std::uint16_t seed,
                    data::BoutPoster* poster, bool showSeed, std::ostream& out,
                    const std::string& heading, bool resultLine) {
  StreamLineSink sink(out);
  if (!heading.empty()) sink.writeLine(heading);
  {
    engine::Bout bout(request, sink, poster, seed);
    if (!bout.run() || !bout.finished()) {
      std::cerr << Said("fight") << "the bout stopped before its end (narration overflow)\n";
      return kExitFailure;
    }
    if (resultLine) out << ResultLine(bout) << '\n';
  }  // posted here
  if (&out == &std::cout) FlushStdout();
  // On stderr, so that the narration on stdout stays the bout alone.
  if (showSeed) {
    std::cerr << "BOUT ";
    if (poster && poster->lastNumber() != 0) std::cerr << "number=" << poster->lastNumber() << ' ';
    std::cerr << "seed=" << seed << '\n';
  }
  return out ? kExitOk : kExitFailure;
}

std::string ReadRawRecord(const std::string& path, records::BoxerRecord& record) {
  // Opened without waiting (a pipe with no writer would hold the program for good) and read
  // only when it is a plain file: a folder, a device or a pipe is no record file.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return path + ": cannot open the record file";
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return path + ": is not a record file (" +
           (S_ISDIR(st.st_mode) ? "a folder" : "not a plain file") +
           "); give a file holding one boxer record";
  }
  std::vector<char> bytes;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return path + ": cannot read the record file";
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  if (!bytes.empty() && bytes.back() == '\n') {
    bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  }
  if (bytes.size() < records::kBoxerKeyLength) {
    return path + ": record is " + std::to_string(bytes.size()) + " bytes, shorter than the " +
           std::to_string(records::kBoxerKeyLength) + "-byte name key";
  }
  if (bytes.size() > records::kBoxerRecordLength) {
    return path + ": record is " + std::to_string(bytes.size()) + " bytes, longer than " +
           std::to_string(records::kBoxerRecordLength);
  }
  record = records::BoxerRecord{};
  std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
  return {};
}

std::string ParseBoundedNumber(const std::string& text, const char* name, long low, long high,
                               long& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The ptr test refuses trailing characters: "12x" parses as 12 but stops before the x.
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
    return std::string(name) + " must be a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not " + data::Echoed(text);
  }
  return {};
}

}  // namespace ringwald::cli
