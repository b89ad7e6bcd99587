// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The human-readable sources of the division files: one TOML file per division, each boxer with
// his names, his history stem and either fan ratings (turned into tokens by the ratings model) or
// raw profile tokens for experts, or both (the tokens then override what the ratings give).
// Reading refuses a bad source with one message naming the file, the boxer and the field.

#include <string>
#include <string_view>
#include <vector>

#include "engine/profile_text.h"
#include "records/boxer_record.h"
#include "roster/boxer_rules.h"
#include "roster/division_roster.h"
#include "roster/ratings_model.h"

namespace ringwald::roster {

struct SourceBoxer {
  std::string lastName;
  std::string firstName;
  std::string qualifier;
  engine::BoxerProfile profile;  // historyStem set; spareNumber1 holds the overall rating
  Ratings ratings;               // as the source gives them (defaults for the missing ones)
  TokenOverrides tokens;         // its [boxer.tokens], applied in `profile`
};

struct DivisionSource {
  std::string file;  // the path it was read from, for messages
  int division = 0;
  std::vector<SourceBoxer> boxers;
};

// Reads one source file. A fault is said as
// "FILE: boxer N (LAST, FIRST): field 'F': what is wrong" (or without boxer and field where the
// fault is the file's own).
data::Status ReadDivisionSource(const std::string& path, DivisionSource& source);

// Reads one source from text; `file` names it in messages.
data::Status ReadDivisionSourceText(std::string_view text, const std::string& file,
                                    DivisionSource& source);

// Reads every *.toml file of a directory (in name order) and checks the whole roster: each
// division at most once, every history stem unique over all divisions (the history files share
// the league folder).
data::Status ReadRosterSources(const std::string& directory, std::vector<DivisionSource>& sources);

// The 622-byte boxer record of a source boxer: key and profile text. False when the profile
// text does not fit its 579 bytes.
bool MakeBoxerRecord(const SourceBoxer& boxer, records::BoxerRecord& record);

// The editor's draft of a boxer read from a source: his names, stem, ratings and overrides.
BoxerDraft DraftFromSource(const SourceBoxer& boxer);

// The boxers of a source as the division file would list them (in key order).
DivisionBoxers BoxersOfSource(const DivisionSource& source);

// A division's boxers written back as a source in the expert form (every token as a field), so
// that building it again gives the same records.
std::string FormatDivisionSource(int division, const std::vector<records::BoxerRecord>& records);

// The source file name of a division ("heavy.toml").
std::string SourceFileName(int division);

}  // namespace ringwald::roster
