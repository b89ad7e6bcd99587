// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster/roster_source.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "data/boxer_name.h"
#include "data/data_path.h"
#include "data/division_name.h"
#include "resources/string_table.h"
#include "roster/boxer_rules.h"
#include "roster/ratings_model.h"

namespace ringwald::roster {
namespace {

class SourceReader {
 public:
  SourceReader(const std::string& file, DivisionSource& source) : m_file(file), m_source(source) {}

  // `error` is written only on a fault. The source may then hold the boxers read before it, so its
  // content counts only after true.
  bool read(const toml::table& root, std::string& error) {
    m_source.file = m_file;
    m_source.boxers.clear();
    if (!readFile(root)) {
      error = m_error;
      return false;
    }
    return true;
  }

 private:
  // Builds the message from the current position and returns false, so that a check can end with
  // `return fail(...)`. With boxer 2 and field "chin" it gives "FILE: boxer 2 (LAST, FIRST): field
  // 'chin': ..."; parts not yet known are left out.
  bool fail(std::string what) {
    std::string where = m_file + ": ";
    if (m_boxerIndex > 0) {
      where += "boxer " + std::to_string(m_boxerIndex);
      if (!m_boxerName.empty()) where += " (" + m_boxerName + ")";
      where += ": ";
    }
    if (!m_field.empty()) where += "field '" + m_field + "': ";
    m_error = where + what;
    return false;
  }

  bool readFile(const toml::table& root) {
    // Unknown keys are refused before anything is read, so a misspelt key is reported instead of
    // being passed over.
    for (const auto& [key, value] : root) {
      std::string name(key.str());
      if (name != "division" && name != "boxer") {
        m_field = name;
        return fail("unknown field");
      }
    }
    m_field = "division";
    const toml::node* division = root.get("division");
    if (division == nullptr) return fail("missing");
    // The number is tried first and the name second. The range text is spelled out in the message,
    // so it has to follow kDivisionCount if that changes.
    if (auto number = division->value<std::int64_t>()) {
      if (*number < 0 || *number >= data::kDivisionCount) {
        return fail(std::to_string(*number) + " is outside 0 to 12");
      }
      m_source.division = static_cast<int>(*number);
    } else if (auto text = division->value<std::string>()) {
      const std::optional<int> found = data::ParseDivision(*text);
      if (!found) return fail("\"" + *text + "\" is not a division");
      m_source.division = *found;
    } else {
      return fail("must be a division name or number");
    }
    m_field = "boxer";
    const toml::array* boxers = root.get_as<toml::array>("boxer");
    if (boxers == nullptr || boxers->empty()) return fail("the file holds no [[boxer]]");
    std::set<std::string> keys;
    for (const toml::node& node : *boxers) {
      // Counts from 1, since 0 tells fail() that the fault belongs to the file. Name and field are
      // cleared so that a fault in this boxer is not reported under the previous one's name.
      ++m_boxerIndex;
      m_boxerName.clear();
      m_field.clear();
      const toml::table* table = node.as_table();
      if (table == nullptr) return fail("not a table");
      SourceBoxer boxer;
      if (!readBoxer(*table, boxer)) return false;
      // Duplicates are judged by the key the record will carry, not by the three source texts,
      // because the key is what tells boxers apart in the division file.
      std::string key =
          data::KeyText(data::MakeBoxerKey(boxer.lastName, boxer.firstName, boxer.qualifier));
      m_field = "last";
      if (!keys.insert(key).second) return fail("duplicate name in this division");
      m_source.boxers.push_back(std::move(boxer));
    }
    return true;
  }

  // Text fields.
  bool text(const toml::table& table, const char* name, std::string& out, bool required) {
    // Set before the lookup, so that a missing field is named too. An absent optional field leaves
    // `out` as the caller had it.
    m_field = name;
    const toml::node* node = table.get(name);
    if (node == nullptr) {
      if (required) return fail("missing");
      return true;
    }
    auto value = node->value<std::string>();
    if (!value) return fail("must be a text in quotes");
    out = *value;
    return true;
  }

  // Range check shared by single numbers and list items; both bounds are allowed values. It leaves
  // m_field alone, so the caller must have set it.
  bool integer(const toml::node& node, long long lo, long long hi, long long& out) {
    auto value = node.value<std::int64_t>();
    if (!value) return fail("must be a whole number");
    if (*value < lo || *value > hi) {
      return fail(std::to_string(*value) + " is outside " + std::to_string(lo) + " to " +
                  std::to_string(hi));
    }
    out = *value;
    return true;
  }

  bool rating(const toml::table& table, const char* name, int max, int& out) {
    m_field = name;
    const toml::node* node = table.get(name);
    if (node == nullptr) return true;  // the model's default
    long long value = 0;
    // The upper bound `max` is an int, so the narrowing below cannot lose anything. On a fault
    // `out` keeps its old value.
    if (!integer(*node, 0, max, value)) return false;
    out = static_cast<int>(value);
    return true;
  }

  // One character, for the character tokens.
  bool character(const toml::table& table, const char* name, char& out) {
    m_field = name;
    const toml::node* node = table.get(name);
    if (node == nullptr) return true;
    auto value = node->value<std::string>();
    // The size is tested before the character is looked at, so an empty text never reaches the
    // index. isgraph also refuses a blank, and the cast keeps bytes above 127 from reaching it as
    // negative values.
    if (!value || value->size() != 1 || !std::isgraph(static_cast<unsigned char>((*value)[0]))) {
      return fail("must be one printable character in quotes");
    }
    out = (*value)[0];
    return true;
  }

  // An array of whole numbers: exactly `count`, or with `repeatLast` 1 to count values of which
  // the last fills the rest.
  bool numbers(const toml::node& node, std::size_t count, bool repeatLast, long long lo,
               long long hi, std::vector<long long>& out) {
    const toml::array* array = node.as_array();
    if (array == nullptr) return fail("must be a list of numbers in [ ]");
    // Example for a count of 4: with `repeatLast`, [8, 7] becomes 8, 7, 7, 7, while five numbers
    // are refused. Without it only exactly four pass. The empty list must be refused in both
    // cases, because the filling below copies the last item.
    if (array->empty() || array->size() > count || (!repeatLast && array->size() != count)) {
      return fail(repeatLast ? "must hold 1 to " + std::to_string(count) + " numbers"
                             : "must hold exactly " + std::to_string(count) + " numbers");
    }
    out.clear();
    for (const toml::node& item : *array) {
      long long value = 0;
      if (!integer(item, lo, hi, value)) return false;
      out.push_back(value);
    }
    while (out.size() < count) out.push_back(out.back());
    return true;
  }

  bool names(const toml::table& table, SourceBoxer& boxer) {
    if (!text(table, "last", boxer.lastName, true)) return false;
    m_boxerName = boxer.lastName;
    if (!text(table, "first", boxer.firstName, true)) return false;
    if (!text(table, "qualifier", boxer.qualifier, false)) return false;
    m_boxerName = boxer.lastName + ", " + boxer.firstName;
    if (auto problem = CheckBoxerNames(boxer.lastName, boxer.firstName, boxer.qualifier)) {
      m_field = problem->field;
      return fail(problem->message);
    }
    return true;
  }

  bool stem(const toml::table& table, SourceBoxer& boxer) {
    std::string value;
    if (!text(table, "stem", value, true)) return false;
    if (auto problem = CheckHistoryStem(value)) return fail(*problem);
    std::memcpy(boxer.profile.historyStem.chars.data(), value.data(), value.size());
    boxer.profile.historyStem.length = static_cast<std::uint8_t>(value.size());
    return true;
  }

  // Overwrites only the ratings that the table gives; the others keep the defaults that `r` came
  // with. The result goes through ProfileFromRatings in readBoxer.
  bool ratings(const toml::table& table, Ratings& r) {
    if (!rating(table, "power", kRatingMax, r.power)) return false;
    if (!rating(table, "chin", kRatingMax, r.chin)) return false;
    if (!rating(table, "defence", kRatingMax, r.defence)) return false;
    if (!rating(table, "hand_speed", kRatingMax, r.handSpeed)) return false;
    if (!rating(table, "cut_resistance", kRatingMax, r.cutResistance)) return false;
    if (!rating(table, "durability", kRatingMax, r.durability)) return false;
    if (!rating(table, "ring_generalship", kRatingMax, r.ringGeneralship)) return false;
    if (!rating(table, "dirtiness", kRatingMax, r.dirtiness)) return false;
    if (!rating(table, "scoring", kScoringMax, r.scoring)) return false;
    if (!rating(table, "stoppage_resistance", kRatingMax, r.stoppageResistance)) return false;
    if (!rating(table, "bad_nights", kRatingMax, r.badNights)) return false;
    m_field = "work_rate";
    if (const toml::node* node = table.get("work_rate")) {
      std::vector<long long> values;
      // A short list is allowed here: [60, 50] gives 60 to the first entry and 50 to all later
      // ones. Afterwards `values` has exactly as many items as workRate.
      if (!numbers(*node, r.workRate.size(), true, 0, kRatingMax, values)) return false;
      for (std::size_t i = 0; i < r.workRate.size(); ++i)
        r.workRate[i] = static_cast<int>(values[i]);
    }
    m_field = "injuries";
    if (const toml::node* node = table.get("injuries")) {
      const toml::array* array = node->as_array();
      if (array == nullptr || array->empty() || array->size() > kInjuryOrderMax) {
        return fail("must be a list of 1 to 6 injury names");
      }
      // A given list replaces the default order as a whole instead of adding to it. Letters are
      // appended in list order, and a name given twice is kept twice.
      r.injuries.clear();
      for (const toml::node& item : *array) {
        auto name = item.value<std::string>();
        std::optional<char> letter = name ? InjuryLetterOf(*name) : std::nullopt;
        // An item that is not a text and a text that is no known injury both end here. The message
        // lists the accepted names from InjuryNames(), so it follows that table when it changes.
        if (!letter) {
          std::string known;
          for (const InjuryName& entry : InjuryNames()) {
            known += known.empty() ? "" : ", ";
            known += entry.name;
          }
          return fail((name ? "\"" + *name + "\"" : std::string("a value")) +
                      " is not an injury (" + known + ")");
        }
        r.injuries += *letter;
      }
    }
    return true;
  }

  // One character, for a character token's override.
  bool character(const toml::table& table, const char* name, std::optional<char>& out) {
    char c = 0;
    m_field = name;
    if (table.get(name) == nullptr) return true;
    if (!character(table, name, c)) return false;
    out = c;
    return true;
  }

  bool tokens(const toml::table& table, TokenOverrides& o) {
    for (const auto& [key, value] : table) {
      std::string name(key.str());
      if (!TokenOfField(name)) {
        m_field = "tokens." + name;
        return fail("unknown field");
      }
    }
    m_field = "tokens.class";
    if (const toml::node* node = table.get("class")) {
      auto letter = node->value<std::string>();
      if (!letter || SetTokenFromText(o, Token::Class, *letter) || letter->size() != 1) {
        o.classLetter.reset();
        return fail("must be one of the letters B E H K L N O R U V");
      }
    }
    if (!character(table, "foul_class", o.foulClass)) return false;
    if (o.foulClass && *o.foulClass != 'A' && *o.foulClass != 'B' && *o.foulClass != 'C') {
      return fail("must be \"A\", \"B\" or \"C\"");
    }
    if (!character(table, "ring_order", o.ringOrder)) return false;
    if (!character(table, "shift_self", o.shiftSelf)) return false;
    if (!character(table, "shift_given", o.shiftGiven)) return false;
    struct Number {
      const char* name;
      long long lo;
      long long hi;
      std::function<void(long long)> set;
    };
    const Number singles[] = {
        {"tko_rating", 0, 65535, [&](long long v) { o.tkoRating = static_cast<std::uint16_t>(v); }},
        {"alt_tko_rating", 0, 65535,
         [&](long long v) { o.altTkoRating = static_cast<std::uint16_t>(v); }},
        {"off_instructions", 0, 65535,
         [&](long long v) { o.offInstructions = static_cast<std::uint16_t>(v); }},
        {"def_instructions", 0, 65535,
         [&](long long v) { o.defInstructions = static_cast<std::uint16_t>(v); }},
        {"rating", 0, 100, [&](long long v) { o.rating = static_cast<std::int16_t>(v); }},
    };
    for (const Number& number : singles) {
      m_field = std::string("tokens.") + number.name;
      if (const toml::node* node = table.get(number.name)) {
        long long value = 0;
        if (!integer(*node, number.lo, number.hi, value)) return false;
        number.set(value);
      }
    }
    m_field = "tokens.activity";
    if (const toml::node* node = table.get("activity")) {
      std::vector<long long> values;
      if (!numbers(*node, engine::kActivityRounds, true, -32768, 32767, values)) return false;
      std::array<std::int16_t, engine::kActivityRounds> activity{};
      for (std::size_t i = 0; i < activity.size(); ++i) {
        activity[i] = static_cast<std::int16_t>(values[i]);
      }
      o.activity = activity;
    }
    for (const char* name : {"offense_flags", "defense_flags"}) {
      m_field = std::string("tokens.") + name;
      if (const toml::node* node = table.get(name)) {
        std::vector<long long> values;
        if (!numbers(*node, engine::kStoredKinds, false, 0, 0xFFFFFFFFLL, values)) return false;
        std::array<std::uint32_t, engine::kStoredKinds> flags{};
        for (std::size_t i = 0; i < flags.size(); ++i) {
          flags[i] = static_cast<std::uint32_t>(values[i]);
        }
        (std::strcmp(name, "offense_flags") == 0 ? o.offenseFlags : o.defenseFlags) = flags;
      }
    }
    m_field = "tokens.injury_order";
    if (const toml::node* node = table.get("injury_order")) {
      auto value = node->value<std::string>();
      if (!value || SetTokenFromText(o, Token::InjuryOrder, *value) ||
          value->find_first_of(" \t") != std::string::npos) {
        o.injuryOrder.reset();
        return fail("must be a text of 1 to 6 letters");
      }
    }
    return true;
  }

  bool readBoxer(const toml::table& table, SourceBoxer& boxer) {
    static const std::set<std::string> kKnown = {
        "last",           "first",      "qualifier",
        "stem",           "power",      "chin",
        "defence",        "hand_speed", "work_rate",
        "cut_resistance", "durability", "ring_generalship",
        "dirtiness",      "scoring",    "stoppage_resistance",
        "bad_nights",     "injuries",   "tokens"};
    if (!names(table, boxer)) return false;
    for (const auto& [key, value] : table) {
      std::string name(key.str());
      if (!kKnown.count(name)) {
        m_field = name;
        return fail("unknown field");
      }
    }
    if (!ratings(table, boxer.ratings)) return false;
    boxer.profile = ProfileFromRatings(boxer.ratings);
    if (!stem(table, boxer)) return false;
    if (const toml::node* node = table.get("tokens")) {
      m_field = "tokens";
      const toml::table* expert = node->as_table();
      if (expert == nullptr) return fail("must be a table of profile tokens");
      if (!tokens(*expert, boxer.tokens)) return false;
      ApplyTokenOverrides(boxer.tokens, boxer.profile);
    }
    m_field = "tokens";
    if (FormatProfileText(boxer.profile).size() > engine::kProfileTextLength) {
      return fail("the profile text is longer than the record's 579 bytes");
    }
    return true;
  }

  std::string m_file;
  // The caller's object, filled in place; it must outlive the reader.
  DivisionSource& m_source;
  std::string m_error;
  int m_boxerIndex = 0;
  std::string m_boxerName;
  std::string m_field;
};

}  // namespace

data::Status ReadDivisionSourceText(std::string_view text, const std::string& file,
                                    DivisionSource& source) {
  toml::table root;
  try {
    root = toml::parse(text, file);
  } catch (const toml::parse_error& e) {
    std::ostringstream out;
    out << file << ":" << e.source().begin.line << ":" << e.source().begin.column << ": "
        << e.description();
    return data::Status::Failed(out.str());
  }
  SourceReader reader(file, source);
  std::string error;
  if (!reader.read(root, error)) return data::Status::Failed(error);
  return {};
}

data::Status ReadDivisionSource(const std::string& path, DivisionSource& source) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return data::Status::Failed(path + ": cannot be read: " + std::strerror(errno));
  std::string text;
  char buffer[8192];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return data::Status::Failed(path + ": cannot be read");
  return ReadDivisionSourceText(text, path, source);
}

data::Status ReadRosterSources(const std::string& directory, std::vector<DivisionSource>& sources) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".toml") files.push_back(it->path().string());
  }
  if (ec) return data::Status::Failed(directory + ": cannot be listed: " + ec.message());
  if (files.empty()) return data::Status::Failed(directory + ": holds no .toml roster source");
  std::sort(files.begin(), files.end());
  sources.clear();
  std::map<int, std::string> divisions;
  std::map<std::string, std::string> stems;  // stem -> where it was first seen
  for (const std::string& file : files) {
    DivisionSource source;
    if (data::Status read = ReadDivisionSource(file, source); !read) return read;
    auto [at, fresh] = divisions.emplace(source.division, file);
    if (!fresh) {
      return data::Status::Failed(file +
                                  ": field 'division': " + data::DivisionName(source.division) +
                                  " is already the division of " + at->second);
    }
    for (std::size_t i = 0; i < source.boxers.size(); ++i) {
      const SourceBoxer& boxer = source.boxers[i];
      std::string stem(boxer.profile.historyStem.view());
      std::string where = file + ": boxer " + std::to_string(i + 1) + " (" + boxer.lastName + ", " +
                          boxer.firstName + ")";
      auto [seen, first] = stems.emplace(stem, where);
      if (!first) {
        return data::Status::Failed(where + ": field 'stem': \"" + stem +
                                    "\" is already the history stem of " + seen->second);
      }
    }
    sources.push_back(std::move(source));
  }
  return {};
}

// The length is tested before the record is touched, so on false it keeps its old content. The
// zero fill matters for the bytes that neither key nor text reaches.
bool MakeBoxerRecord(const SourceBoxer& boxer, records::BoxerRecord& record) {
  std::string text = FormatProfileText(boxer.profile);
  if (text.size() > engine::kProfileTextLength) return false;
  record.bytes.fill('\0');
  data::BoxerKey key = data::MakeBoxerKey(boxer.lastName, boxer.firstName, boxer.qualifier);
  std::copy(key.begin(), key.end(), record.bytes.begin());
  std::copy(text.begin(), text.end(), record.bytes.begin() + records::kProfileOffset);
  return true;
}

DivisionBoxers BoxersOfSource(const DivisionSource& source) {
  std::vector<std::pair<records::BoxerKey, records::BoxerRecord>> listed;
  for (const SourceBoxer& boxer : source.boxers) {
    records::BoxerRecord record;
    // Leaves out a boxer whose profile text is too long, without a message. Sources read by this
    // file's reader were already refused for that, so it concerns only sources built in other
    // ways.
    if (!MakeBoxerRecord(boxer, record)) continue;
    listed.emplace_back(records::KeyOf(record), record);
  }
  // Compares keys alone, which gives a definite order because the reader allows no duplicate key
  // within a division. Afterwards keys[i] belongs to records[i].
  std::sort(listed.begin(), listed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  DivisionBoxers boxers;
  boxers.division = source.division;
  for (const auto& [key, record] : listed) {
    boxers.keys.push_back(key);
    boxers.records.push_back(record);
  }
  return boxers;
}

// The ending has to stay the one ReadRosterSources looks for, or written sources would not be
// found again.
std::string SourceFileName(int division) { return data::DivisionWord(division) + ".toml"; }

BoxerDraft DraftFromSource(const SourceBoxer& boxer) {
  BoxerDraft draft;
  draft.lastName = boxer.lastName;
  draft.firstName = boxer.firstName;
  draft.qualifier = boxer.qualifier;
  draft.stem = std::string(boxer.profile.historyStem.view());
  draft.ratings = boxer.ratings;
  draft.tokens = boxer.tokens;
  return draft;
}

}  // namespace ringwald::roster
