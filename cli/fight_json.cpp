// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fight_json.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "data/division_name.h"
#include "data/titles.h"
#include "engine/line_sink.h"

namespace ringwald::cli {
namespace {

// Each line is copied into a string, since a string_view does not keep its text alive. The sink is
// declared outside the bout's scope so that the lines outlast it.
class CollectingSink final : public engine::LineSink {
 public:
  void writeLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace

int RunBoutAsJson(const engine::BoutRequest& request, std::uint16_t seed, data::BoutPoster* poster,
                  std::optional<int> division, std::ostream& out,
                  std::optional<std::uint32_t> loggedNumber, bool title) {
  CollectingSink sink;
  if (title && division) sink.writeLine(data::TitleBoutHeading(*division));
  nlohmann::ordered_json document;
  {
    engine::Bout bout(request, sink, poster, seed);
    if (!bout.run() || !bout.finished()) {
      std::cerr << Said("fight") << "the bout stopped before its end (narration overflow)\n";
      return kExitFailure;
    }
    const bool draw = bout.result() == records::BoutResult::Draw;
    const bool stopped = bout.result() != records::BoutResult::Decision && !draw;
    document["division"] =
        division ? nlohmann::ordered_json(data::DivisionName(*division)) : nlohmann::ordered_json();
    document["title"] = title;
    document["rounds"] = request.rounds;
    document["seed"] = seed;
    document["first"] = BoxerJson(records::KeyOf(request.first));
    document["second"] = BoxerJson(records::KeyOf(request.second));
    document["outcome"] = draw ? "draw" : bout.winner() == &bout.first() ? "win" : "loss";
    document["winner"] = draw                             ? nlohmann::ordered_json()
                         : bout.winner() == &bout.first() ? document["first"]
                                                          : document["second"];
    document["method"] = MethodName(bout.result());
    document["round"] = stopped ? bout.stoppageRound() : bout.scheduledRounds();
  }  // posted here, before the document is written
  // The bout's number in the league's bout log, as `bouts` lists it; null when not posted.
  if (poster && poster->lastNumber() != 0) loggedNumber = poster->lastNumber();
  document["number"] =
      loggedNumber ? nlohmann::ordered_json(*loggedNumber) : nlohmann::ordered_json();
  document["narration"] = sink.lines;
  out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (&out == &std::cout) FlushStdout();
  return out ? kExitOk : kExitFailure;
}

}  // namespace ringwald::cli
