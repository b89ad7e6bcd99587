// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/file_identity.h"

#include "data/data_path.h"

namespace ringwald::data {
namespace {

std::string_view KindName(FileKind kind) {
  switch (kind) {
    case FileKind::Boxers:
      return "boxers";
    case FileKind::Ratings:
      return "ratings";
    case FileKind::History:
      return "history";
  }
  return "";
}

// One-sided: an empty `wanted` accepts whatever is stored, but an empty `stored` does not satisfy
// a `wanted` that names something.
bool SameWhenKnown(const std::string& stored, const std::string& wanted) {
  return wanted.empty() || stored == wanted;
}

}  // namespace

FileIdentity DivisionFileIdentity(FileKind kind, int division) {
  FileIdentity identity;
  identity.kind = kind;
  identity.division = std::string(DivisionStem(division));
  return identity;
}

FileIdentity HistoryIdentity(std::string_view stem, std::string boxer, std::string division) {
  FileIdentity identity;
  identity.kind = FileKind::History;
  // Stems are cut to kHistoryStemMax characters, so two that differ only beyond that length give
  // identities that agree.
  identity.stem = std::string(stem.substr(0, kHistoryStemMax));
  identity.boxer = SingleSpaced(boxer);
  identity.division = std::move(division);
  return identity;
}

std::string SingleSpaced(std::string_view name) {
  std::string out;
  for (char c : name) {
    // A blank is kept only after a non-blank, which drops leading blanks and shortens each run to
    // one. "  AL   BO  " becomes "AL BO " here, and the loop below takes off the last blank.
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Values are written unescaped, so none may contain a newline, which ends a field. An equals sign
// in a value does no harm, because ParseLabel splits at the first one.
std::string LabelOf(const FileIdentity& identity) {
  std::string label = "kind=" + std::string(KindName(identity.kind)) + "\n";
  if (!identity.division.empty()) label += "division=" + identity.division + "\n";
  if (identity.kind == FileKind::History) {
    label += "stem=" + identity.stem + "\n";
    if (!identity.boxer.empty()) label += "boxer=" + identity.boxer + "\n";
  }
  return label;
}

std::optional<FileIdentity> ParseLabel(std::string_view label) {
  FileIdentity identity;
  bool sawKind = false;
  while (!label.empty()) {
    std::size_t end = label.find('\n');
    // The last line needs its newline too: a label cut off in the middle of a field is refused,
    // not read in part.
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = label.substr(0, end);
    label.remove_prefix(end + 1);
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view name = line.substr(0, equals);
    std::string value(line.substr(equals + 1));
    if (name == "kind") {
      if (value == "boxers") {
        identity.kind = FileKind::Boxers;
      } else if (value == "ratings") {
        identity.kind = FileKind::Ratings;
      } else if (value == "history") {
        identity.kind = FileKind::History;
      } else {
        return std::nullopt;
      }
      sawKind = true;
    } else if (name == "division") {
      identity.division = value;
    } else if (name == "stem") {
      identity.stem = value;
    } else if (name == "boxer") {
      identity.boxer = value;
    }
    // Other fields are left to later versions of the program.
  }
  // `kind` starts as Boxers, so without this flag an empty label, or one with no kind line, would
  // pass for a boxer file.
  if (!sawKind) return std::nullopt;
  return identity;
}

bool Agrees(const FileIdentity& stored, const FileIdentity& wanted) {
  if (stored.kind != wanted.kind) return false;
  // A history is the boxer's whatever his division or the spelling of his name: the stem, one
  // name for the whole league, says whose it is.
  if (stored.kind == FileKind::History) return stored.stem == wanted.stem;
  return SameWhenKnown(stored.division, wanted.division);
}

std::string Describe(const FileIdentity& identity) {
  switch (identity.kind) {
    case FileKind::Boxers:
      return "the boxer file of " + (identity.division.empty() ? "a division" : identity.division);
    case FileKind::Ratings:
      return "the ratings file of " +
             (identity.division.empty() ? "a division" : identity.division);
    case FileKind::History: {
      std::string text = "the fight history " + identity.stem;
      if (!identity.boxer.empty()) text += " of " + identity.boxer;
      return text;
    }
  }
  return "a data file";
}

}  // namespace ringwald::data
