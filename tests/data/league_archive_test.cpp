// SPDX-License-Identifier: GPL-3.0-or-later
// Restoring an archive: only a league that is whole and tells one story is restored. Each kind of
// archive below is sound as a file (its members' checksums agree) but holds no such league, and
// is refused by name with the league in place left as it was.

#include "data/league_archive.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/posting.h"
#include "data_fixture.h"

namespace ringwald::data {
namespace {

namespace fs = std::filesystem;
using testing::MakeBoxer;

using Bytes = std::vector<unsigned char>;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of a folder with its bytes (the journals and the lock aside).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.ends_with("-wal") || name.ends_with("-shm") ||
        name.ends_with(".LCK")) {
      continue;
    }
    files[fs::relative(entry.path(), folder).string()] = Contents(entry.path());
  }
  return files;
}

// The archive's own checksum of a member, so that an edited member reads as a sound one.
std::int64_t Checksum(const Bytes& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return static_cast<std::int64_t>(hash);
}

// An archive opened for editing its members.
class Archive {
 public:
  explicit Archive(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
  ~Archive() { sqlite3_close(m_db); }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  Bytes member(const std::string& name) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT content FROM league_file WHERE name = ?", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    Bytes bytes;
    if (sqlite3_step(s) == SQLITE_ROW) {
      auto* at = static_cast<const unsigned char*>(sqlite3_column_blob(s, 0));
      bytes.assign(at, at + sqlite3_column_bytes(s, 0));
    }
    sqlite3_finalize(s);
    return bytes;
  }
  void replace(const std::string& name, const Bytes& bytes) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, "UPDATE league_file SET content = ?, checksum = ? WHERE name = ?", -1,
                       &s, nullptr);
    sqlite3_bind_blob(s, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, Checksum(bytes));
    sqlite3_bind_text(s, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(m_db);
    sqlite3_finalize(s);
  }
  // Runs `sql` inside the member `name` as a database of its own.
  void change(const std::string& name, const std::string& sql) {
    Bytes bytes = member(name);
    bytes[18] = bytes[19] = 1;  // read and written as a rollback-journal file, in memory
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), copy);
    sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                        static_cast<sqlite3_int64>(bytes.size()),
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_int64 size = 0;
    unsigned char* out = sqlite3_serialize(db, "main", &size, 0);
    replace(name, Bytes(out, out + size));
    sqlite3_free(out);
    sqlite3_close(db);
  }
  void exec(const std::string& sql) {
    EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(m_db);
  }

 private:
  sqlite3* m_db = nullptr;
};

// A database of another kind, as the bytes of its file.
Bytes ForeignDatabase() {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES ('mine')", nullptr, nullptr,
               nullptr);
  sqlite3_int64 size = 0;
  unsigned char* out = sqlite3_serialize(db, "main", &size, 0);
  Bytes bytes(out, out + size);
  sqlite3_free(out);
  sqlite3_close(db);
  return bytes;
}

class LeagueArchiveTest : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    league = dir() + "/league";
    fs::create_directory(league);
    League files(league);
    ASSERT_TRUE(WriteDivisionFiles(files, 0,
                                   {MakeBoxer("BRACKEN", "BOB", "USA", "HEBRACKE"),
                                    MakeBoxer("CALDELL", "AMOS", "CANADA", "HECALDEL")},
                                   {}));
    ASSERT_TRUE(WriteDivisionFiles(
        files, 3,
        {MakeBoxer("DORSEY", "DAN", "", "MIDORSEY"), MakeBoxer("EVERETT", "ED", "", "MIEVERET")},
        {}));
    ASSERT_TRUE(CreateBoutLogIfMissingForTest(files));
    before = dir() + "/before.rwl";
    Result<std::string> summary = BackupLeague(files, before, false);
    ASSERT_TRUE(summary.ok()) << summary.status().message();
    FinishedBout bout;
    bout.division = 0;
    bout.scheduledRounds = 10;
    bout.winner = BoutWinner::First;
    bout.first = MakeBoxer("BRACKEN", "BOB", "USA", "HEBRACKE");
    bout.second = MakeBoxer("CALDELL", "AMOS", "CANADA", "HECALDEL");
    ASSERT_TRUE(PostBout(files, bout, 700531200));
    whole = dir() + "/whole.rwl";
    summary = BackupLeague(files, whole, false);
    ASSERT_TRUE(summary.ok()) << summary.status().message();
  }
  static bool CreateBoutLogIfMissingForTest(League& files) {
    return RecoverPendingBouts(files).ok();
  }

  std::string league, before, whole;
};

TEST_F(LeagueArchiveTest, AnArchiveOfNoWholeLeagueIsRefusedAndTheLeagueIsUntouched) {
  const Bytes heavyRatingsBefore = Archive(before).member("HEAVY/HEAVY.RAT");
  struct Case {
    const char* kind;
    std::function<void(Archive&)> spoil;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"a member that is a database of another kind",
       [](Archive& a) { a.replace("HEAVY/HEAVY.RAT", ForeignDatabase()); },
       "HEAVY/HEAVY.RAT holds table 'notes', which no league file has"},
      {"a trigger planted in the ratings",
       [](Archive& a) {
         a.change("HEAVY/HEAVY.RAT",
                  "CREATE TRIGGER planted AFTER UPDATE ON record BEGIN DELETE FROM record; END");
       },
       "HEAVY/HEAVY.RAT holds trigger 'planted', which no league file has"},
      {"a view in the bout log",
       [](Archive& a) { a.change("BOUTS.DAT", "CREATE VIEW seen AS SELECT * FROM record"); },
       "BOUTS.DAT holds view 'seen'"},
      {"an index named like the log's own over another expression",
       [](Archive& a) {
         a.change("BOUTS.DAT",
                  "DROP INDEX record_bytes_21_2;"
                  "CREATE INDEX record_bytes_21_2 ON record(substr(CAST(data AS BLOB), 22, 3))");
       },
       "BOUTS.DAT holds index 'record_bytes_21_2'"},
      {"a division's files copied into another's",
       [](Archive& a) { a.replace("MIDDLE/MIDDLE.RAT", a.member("HEAVY/HEAVY.RAT")); },
       "MIDDLE/MIDDLE.RAT: this is the ratings file of HEAVY, not the ratings file of MIDDLE"},
      {"a history of another boxer",
       [](Archive& a) { a.replace("HEBRACKE.REC", a.member("HECALDEL.REC")); },
       "HEBRACKE.REC: this is the fight history HECALDEL"},
      {"only one division",
       [](Archive& a) { a.exec("DELETE FROM league_file WHERE name LIKE 'MIDDLE/%'"); },
       "the league had the division MIDDLE, which the archive no longer holds"},
      {"a division without its ratings",
       [](Archive& a) {
         a.exec("DELETE FROM league_file WHERE name = 'MIDDLE/MIDDLE.RAT'");
         a.exec("UPDATE archive_info SET members = members - 1");
       },
       "MIDDLE/MIDDLE.RAT: is missing, so the division is not whole"},
      {"ratings older than the histories",
       [&](Archive& a) { a.replace("HEAVY/HEAVY.RAT", heavyRatingsBefore); },
       "HEAVY/HEAVY.RAT: BRACKEN BOB (USA) stands at 0-0-0, but his history HEBRACKE.REC holds "
       "1 bout"},
      {"a history that lost its bout",
       [](Archive& a) { a.change("HECALDEL.REC", "DELETE FROM record"); },
       "CALDELL AMOS (CANADA) stands at 0-1-0, but his history HECALDEL.REC holds 0 bouts"},
      {"a history whose bout was against somebody else",
       [](Archive& a) {
         a.change("HECALDEL.REC",
                  "UPDATE record SET data = CAST(substr(data, 1, 11) || printf('%-43s', "
                  "'SOMEBODY ELSE') || substr(data, 55) AS BLOB)");
       },
       "HECALDEL.REC: the history of CALDELL AMOS (CANADA) lacks bout 1 of BOUTS.DAT"},
      // Each member is checked as it is streamed out of the archive.
      {"a member that is not what its checksum says",
       [](Archive& a) {
         a.exec(
             "UPDATE league_file SET checksum = checksum + 1 WHERE name = "
             "'BOUTS.DAT'");
       },
       "BOUTS.DAT is damaged in the archive"},
      {"a member with no content",
       [](Archive& a) {
         a.exec("UPDATE league_file SET content = x'', checksum = " + std::to_string(Checksum({})) +
                " WHERE name = 'HECALDEL.REC'");
       },
       "HECALDEL.REC is damaged in the archive"},
      {"a member whose content is a number",
       [](Archive& a) {
         a.exec("UPDATE league_file SET content = 42 WHERE name = 'HEBRACKE.REC'");
       },
       "HEBRACKE.REC is damaged in the archive"},
  };
  const auto untouched = Snapshot(league);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string spoiled = dir() + "/spoiled.rwl";
    fs::copy_file(whole, spoiled, fs::copy_options::overwrite_existing);
    {
      Archive archive(spoiled);
      c.spoil(archive);
    }
    League files(league);
    const Result<std::string> summary = RestoreLeague(files, spoiled);
    EXPECT_FALSE(summary.ok());
    const std::string error = summary.status().message();
    EXPECT_EQ(error.rfind(spoiled + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_NE(error.find("nothing was restored"), std::string::npos) << error;
    EXPECT_TRUE(Snapshot(league) == untouched);
    for (const auto& entry : fs::directory_iterator(dir())) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
  }
  // The archives as written restore, and one whose members' columns are in the order of the
  // archives of older versions (the content before the checksum).
  const std::string older = dir() + "/older.rwl";
  fs::copy_file(whole, older);
  Archive(older).exec(
      "CREATE TABLE older (name TEXT PRIMARY KEY, content BLOB NOT NULL, checksum INTEGER NOT "
      "NULL); INSERT INTO older SELECT name, content, checksum FROM league_file; DROP TABLE "
      "league_file; ALTER TABLE older RENAME TO league_file");
  for (const std::string& sound : {before, whole, older}) {
    League files(league);
    const Result<std::string> summary = RestoreLeague(files, sound);
    EXPECT_TRUE(summary.ok()) << sound << ": " << summary.status().message();
  }
}

}  // namespace
}  // namespace ringwald::data
