// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a data file holds, kept in the file's label (BtrvStampLabel): the kind of file, its
// division, and for a fight history the boxer. A file copied over another one's name (FLY.DAT
// over HEAVY.DAT, one boxer's history over another's) is refused by name instead of being read
// as the other.
//
// The label is text, one field a line: "kind=boxers|ratings|history", "division=HEAVY" (the
// division's stem), and for a history "stem=HECALDEL" and "boxer=CALDELLO AMOS (CANADA)" (the
// fight card's form of the name).

#include <optional>
#include <string>
#include <string_view>

namespace ringwald::data {

enum class FileKind { Boxers, Ratings, History };

struct FileIdentity {
  FileKind kind = FileKind::Boxers;
  std::string division;  // the division's stem; empty when the reader does not know it
  std::string stem;      // a history's stem
  std::string boxer;     // a history's boxer; empty when the reader does not know him
};

// The identity of a division's boxer or ratings file (division 0 to 12).
FileIdentity DivisionFileIdentity(FileKind kind, int division);

// The identity of a fight history; `boxer` may be empty when the reader knows only the stem.
FileIdentity HistoryIdentity(std::string_view stem, std::string boxer = {},
                             std::string division = {});

// `name` with each run of blanks made one and none at the ends: the fight card's padded form of a
// boxer's name as a message shows it.
std::string SingleSpaced(std::string_view name);

std::string LabelOf(const FileIdentity& identity);

// nullopt for a label that is not one of ours.
std::optional<FileIdentity> ParseLabel(std::string_view label);

// True when a file labelled `stored` may be used as `wanted`: the same kind, and the same
// division (when `wanted` knows it) or, for a history, the same stem.
bool Agrees(const FileIdentity& stored, const FileIdentity& wanted);

// "the ratings file of HEAVY", "the fight history HECALDEL of CALDELLO AMOS (CANADA)".
std::string Describe(const FileIdentity& identity);

}  // namespace ringwald::data
