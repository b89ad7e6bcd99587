// SPDX-License-Identifier: GPL-3.0-or-later
// Every status the record manager returns, one case per path that leads to it, and that a
// refused call changes nothing.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "tests/data/btrieve_fixture.h"

namespace ringwald::data::testing {
namespace {

// A scratch directory with the test file at `path` holding A (1 win) and B (2 wins), and a
// caller that has it open.
struct Env {
  // Members are built in this order and destroyed in reverse: path needs dir for its initializer,
  // and rm goes before the directory its file sits in.
  ScratchDirectory dir;
  std::string path = dir.file("TEST.DAT");
  Caller rm;

  Env() {
    // A case that runs into a lock, such as creating over the open TEST.DAT, should give up after
    // a short wait and not hold up the whole suite.
    SetBusyTimeout(50);
    EXPECT_EQ(CreateTestFile(path), kBtrOk);
    EXPECT_EQ(rm.open(path), kBtrOk);
    EXPECT_EQ(rm.insert(TestRecord("A", 1)), kBtrOk);
    EXPECT_EQ(rm.insert(TestRecord("B", 2)), kBtrOk);
    EXPECT_EQ(rm.close(), kBtrOk);
    // Closing and reopening drops whatever position the inserts left. DeleteWithoutACurrentRecord,
    // UpdateWithoutAGet and GetNextWithoutAGet depend on starting from an open file with no
    // current record.
    EXPECT_EQ(rm.open(path), kBtrOk);
  }

  // The timeout is set by a free function and outlasts this object, so it goes back to 5000 here
  // for the tests that follow.
  ~Env() { SetBusyTimeout(5000); }

  // Another file of ours, closed, changed by `sql` behind the record manager's back.
  std::string alteredFile(const char* sql) {
    // The change goes through plain SQLite, so the result is still a well-formed database and only
    // the record manager's own checks can turn it down. The connection is closed before the path
    // is returned, so the later open sees the finished change and meets no lock.
    std::string p = dir.file("ALTERED.DAT");
    EXPECT_EQ(CreateTestFile(p), kBtrOk);
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    return p;
  }

  // Issues the create call with raw buffers, so a case can pass a definition that is cut short or
  // wrong. The file name travels in the key buffer and must end in NUL, and the create mode
  // travels in the key number: 2 is an unknown mode, kCreateNoReplace a known one.
  int create(std::vector<std::uint8_t> definition, const std::string& name = "NEW.DAT",
             int keyNumber = 0) {
    std::string p = dir.file(name);
    std::vector<char> key(p.begin(), p.end());
    key.push_back('\0');
    // A block of its own keeps e.rm open on TEST.DAT, which the case that creates over an open
    // file needs.
    PositionBlock unused;
    auto length = static_cast<std::uint16_t>(definition.size());
    return BtrvCallQuiet(kBtrCreate, unused, definition.data(), length, key.data(), keyNumber);
  }
  // The defaults, 20-byte records on 1024-byte pages, are acceptable, so a case spoils just the
  // one value it is about and the status can only come from that.
  int createWithKeys(std::vector<SegmentDefinition> keys, std::uint16_t recordLength = 20,
                     std::uint16_t pageSize = 1024) {
    return create(MakeFileDefinition(recordLength, pageSize, keys));
  }
  void writeFile(const std::string& name, const std::string& content) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a case opens it.
    std::ofstream(dir.file(name), std::ios::binary) << content;
  }
};

// One row of the table. run gets a fresh Env and returns the status of its last call. name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct StatusCase {
  const char* name;
  int expected;
  std::function<int(Env&)> run;
};

// GoogleTest finds this by argument lookup and prints the case name in a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// Rows are grouped by the status they expect. Calls that lead up to the last one go unchecked
// inside a row, so a setup step that fails shows up only as a wrong final status.
const StatusCase kCases[] = {
    {"UnknownOperation", kBtrInvalidOperation, [](Env& e) { return e.rm.call(99); }},
    {"NegativeOperation", kBtrInvalidOperation, [](Env& e) { return e.rm.call(-1); }},
    {"StepIsNotOffered", kBtrInvalidOperation, [](Env& e) { return e.rm.call(33); }},
    {"DeleteWithoutACurrentRecord", kBtrInvalidPositioning, [](Env& e) { return e.rm.remove(); }},

    {"CloseTwice", kBtrFileNotOpen,
     [](Env& e) {
       e.rm.close();
       return e.rm.close();
     }},
    {"GetOnABlockNeverOpened", kBtrFileNotOpen,
     [](Env&) {
       Caller fresh;
       return fresh.getFirst(0);
     }},
    {"InsertAfterClose", kBtrFileNotOpen,
     [](Env& e) {
       e.rm.close();
       return e.rm.insert(TestRecord("C", 3));
     }},
    {"BeginOnAClosedBlock", kBtrFileNotOpen,
     [](Env& e) {
       e.rm.close();
       return e.rm.call(kBtrBeginTransaction);
     }},
    {"OpenFailedLeavesTheBlockClosed", kBtrFileNotOpen,
     [](Env& e) {
       // The block had TEST.DAT open. A failed open must not leave that earlier file reachable, so
       // the get that follows has to find the block closed.
       e.rm.open(e.dir.file("NONE.DAT"));
       return e.rm.getFirst(0);
     }},

    {"GetEqualMissing", kBtrKeyNotFound, [](Env& e) { return e.rm.getEqual("C     "); }},
    {"GetEqualMissingOnADuplicateKey", kBtrKeyNotFound,
     [](Env& e) { return e.rm.getEqual("  3", 1); }},

    {"InsertDuplicateOfUniqueKey", kBtrDuplicateKey,
     [](Env& e) { return e.rm.insert(TestRecord("A", 7)); }},
    {"UpdateOntoAnotherRecordsUniqueKey", kBtrDuplicateKey,
     [](Env&) {
       // Needs its own file because key 0 in the Env's file is not modifiable, and the update
       // would be refused for that before the duplicate mattered.
       ScratchDirectory dir;
       std::string path = dir.file("U.DAT");
       // Key 0 is modifiable here, so the only objection left is the duplicate.
       std::vector<SegmentDefinition> keys = {{1, 6, kKeyModifiable, 0, 0}};
       CreateFile(path, kTestRecordLength, keys);
       Caller rm;
       rm.open(path);
       rm.insert(TestRecord("A", 1));
       rm.insert(TestRecord("B", 2));
       // Makes B the current record, so the update tries to give B the key that A already holds.
       rm.getEqual("B     ");
       return rm.update(TestRecord("A", 2));
     }},

    {"GetWithKeyNumberPastTheKeys", kBtrInvalidKeyNumber, [](Env& e) { return e.rm.getFirst(3); }},
    {"GetWithNegativeKeyNumber", kBtrInvalidKeyNumber,
     [](Env& e) { return e.rm.getEqual("A     ", -1); }},
    {"InsertWithBadKeyNumber", kBtrInvalidKeyNumber,
     [](Env& e) { return e.rm.insert(TestRecord("C", 3), 9); }},
    {"UpdateWithBadKeyNumber", kBtrInvalidKeyNumber,
     [](Env& e) {
       // With A current and its key 0 unchanged in the new record, key number 5 is the only thing
       // wrong with the update.
       e.rm.getEqual("A     ");
       return e.rm.update(TestRecord("A", 3), 5);
     }},
    {"OpenWithUnknownMode", kBtrInvalidKeyNumber,
     [](Env& e) {
       Caller other;
       // Open takes its mode through the key number too, which is why an unknown mode reports a
       // bad key number. e.rm still has the file open at this point.
       return other.open(e.path, 3);
     }},
    {"CreateWithUnknownMode", kBtrInvalidKeyNumber,
     [](Env& e) { return e.create(MakeFileDefinition(20, 1024, TestKeys()), "X.DAT", 2); }},

    {"GetNextOnAnotherKey", kBtrDifferentKeyNumber,
     [](Env& e) {
       // The position now belongs to key 1. Stepping along key 0 from it has no meaning, though
       // key 0 itself exists.
       e.rm.getFirst(1);
       return e.rm.getNext(0);
     }},

    {"UpdateWithoutAGet", kBtrInvalidPositioning,
     [](Env& e) { return e.rm.update(TestRecord("A", 3)); }},
    {"UpdateAfterAFailedGetEqual", kBtrInvalidPositioning,
     [](Env& e) {
       e.rm.getEqual("A     ");
       // The first get made A current and this one fails. The failure has to clear the position,
       // or the update would silently change A, a record the caller no longer believes it is on.
       e.rm.getEqual("Z     ");
       return e.rm.update(TestRecord("A", 3));
     }},
    {"UpdateAfterEndOfFile", kBtrInvalidPositioning,
     [](Env& e) {
       e.rm.getFirst(0);
       e.rm.getNext(0);
       // With two records the calls return A, then B, then end of file. Running off the end clears
       // the current record, so the update must not land on B, the last one read.
       e.rm.getNext(0);
       return e.rm.update(TestRecord("B", 3));
     }},
    {"GetNextWithoutAGet", kBtrInvalidPositioning, [](Env& e) { return e.rm.getNext(0); }},
    {"GetNextAfterAFailedGetEqual", kBtrInvalidPositioning,
     [](Env& e) {
       // A failed lookup leaves no place to step from, so the next call reports bad positioning
       // and not end of file, even though Z would sort after B.
       e.rm.getEqual("Z     ");
       return e.rm.getNext(0);
     }},

    {"GetNextPastTheEnd", kBtrEndOfFile,
     [](Env& e) {
       // Key 2 also covers both records, so the first call and one next succeed and the second
       // next finds nothing.
       e.rm.getFirst(2);
       e.rm.getNext(2);
       return e.rm.getNext(2);
     }},

    {"UpdateChangingAKeyThatIsNotModifiable", kBtrKeyNotModifiable,
     [](Env& e) {
       e.rm.getEqual("A     ");
       // Q is not in use, so the duplicate check has no objection and only the ban on changing key
       // 0 can refuse this.
       return e.rm.update(TestRecord("Q", 1));
     }},

    {"OpenEmptyName", kBtrInvalidFileName, [](Env& e) { return e.rm.open(""); }},
    {"OpenNullName", kBtrInvalidFileName,
     [](Env& e) {
       std::uint16_t length = 0;
       // The fourth argument is the data buffer and the sixth the key buffer, where open looks for
       // the name. Both are null here, and the missing name is what has to be reported.
       return BtrvCallQuiet(kBtrOpen, e.rm.block, nullptr, length, nullptr, 0);
     }},
    {"OpenADirectory", kBtrInvalidFileName, [](Env& e) { return e.rm.open(e.dir.path()); }},
    {"OpenANameTooLong", kBtrInvalidFileName,
     [](Env& e) { return e.rm.open(e.dir.file(std::string(300, 'x'))); }},
    {"OpenAPathWithoutTerminator", kBtrInvalidFileName,
     [](Env& e) {
       // There is no NUL anywhere in the 5000 bytes. The search for the end of the name has to
       // stop at a limit of its own and report a bad name, because nothing in the buffer would
       // stop it.
       std::vector<char> key(5000, 'x');
       std::uint16_t length = 0;
       return BtrvCallQuiet(kBtrOpen, e.rm.block, nullptr, length, key.data(), 0);
     }},
    {"CreateEmptyName", kBtrInvalidFileName,
     [](Env& e) {
       // Env::create can't be used for this, because it puts the directory in front of the name
       // and the name would no longer be empty.
       auto definition = MakeFileDefinition(20, 1024, TestKeys());
       char empty[1] = {0};
       auto length = static_cast<std::uint16_t>(definition.size());
       return BtrvCallQuiet(kBtrCreate, e.rm.block, definition.data(), length, empty, 0);
     }},

    {"OpenMissingFile", kBtrFileNotFound, [](Env& e) { return e.rm.open(e.dir.file("NONE.DAT")); }},
    {"OpenInMissingDirectory", kBtrFileNotFound,
     [](Env& e) { return e.rm.open(e.dir.file("NODIR/NONE.DAT")); }},
    {"OpenThroughAFile", kBtrFileNotFound,
     [](Env& e) { return e.rm.open(e.path + "/INSIDE.DAT"); }},

    {"GetIntoAShortBuffer", kBtrDataBufferLength,
     [](Env& e) {
       // One byte less than the 20-byte record. The get must refuse and not hand back a record
       // that is cut off.
       e.rm.record.assign(19, ' ');
       return e.rm.call(kBtrGetFirst, 0);
     }},
    {"GetIntoNoBuffer", kBtrDataBufferLength,
     [](Env& e) {
       // The length claims room for a whole record but the pointer is null, so checking the length
       // alone would not catch this.
       std::uint16_t length = 20;
       return BtrvCallQuiet(kBtrGetFirst, e.rm.block, nullptr, length, e.rm.key.data(), 0);
     }},
    {"InsertShortRecord", kBtrDataBufferLength,
     [](Env& e) { return e.rm.insert(TestRecord("C", 3).substr(0, 19)); }},
    {"InsertLongRecord", kBtrDataBufferLength,
     [](Env& e) { return e.rm.insert(TestRecord("C", 3) + "x"); }},
    {"UpdateShortRecord", kBtrDataBufferLength,
     [](Env& e) {
       e.rm.getEqual("A     ");
       return e.rm.update(TestRecord("A", 3).substr(0, 5));
     }},
    {"CreateWithDefinitionShorterThanItsKeys", kBtrDataBufferLength,
     [](Env& e) {
       auto definition = MakeFileDefinition(20, 1024, TestKeys());
       // Dropping a single byte leaves the last key segment incomplete while the header still
       // announces it.
       definition.pop_back();
       return e.create(definition);
     }},
    {"CreateWithSpecShorterThanItsHeader", kBtrDataBufferLength,
     [](Env& e) { return e.create(std::vector<std::uint8_t>(10, 0)); }},

    {"GetWithNoKeyBuffer", kBtrKeyBufferLength,
     [](Env& e) {
       // The data buffer is large enough, so the missing key buffer is the only fault in the call.
       std::uint16_t length = 20;
       return BtrvCallQuiet(kBtrGetFirst, e.rm.block, e.rm.record.data(), length, nullptr, 0);
     }},

    {"CreatePageSizeNotAMultipleOf512", kBtrPageSize,
     [](Env& e) { return e.createWithKeys(TestKeys(), 20, 1000); }},
    {"CreatePageSizeTooLarge", kBtrPageSize,
     [](Env& e) { return e.createWithKeys(TestKeys(), 20, 8192); }},
    {"CreatePageSizeZero", kBtrPageSize,
     [](Env& e) { return e.createWithKeys(TestKeys(), 20, 0); }},

    {"CreateOpenElsewhere", kBtrCreateError,
     [](Env& e) { return e.create(MakeFileDefinition(20, 1024, TestKeys()), "TEST.DAT"); }},
    {"CreateInMissingDirectory", kBtrCreateError,
     [](Env& e) { return e.create(MakeFileDefinition(20, 1024, TestKeys()), "NODIR/NEW.DAT"); }},
    {"CreateWithAlternateCollating", kBtrCreateError,
     [](Env& e) {
       return e.createWithKeys({{1, 6, kKeyAltCollating, 0, 0}});
     }},
    {"CreateWithExtendedIntegerType", kBtrCreateError,
     [](Env& e) {
       // The segment is flagged as having an extended type, and the fourth value, 1, is that type.
       // Position and length are fine, so the type is what gets refused.
       return e.createWithKeys({{1, 2, kKeyExtendedType, 1, 0}});
     }},
    {"CreateWithUnknownKeyFlag", kBtrCreateError,
     [](Env& e) {
       // Position 1 and length 2 are valid. An unfamiliar flag bit has to be refused, not ignored.
       return e.createWithKeys({{1, 2, 0x8000, 0, 0}});
     }},
    {"CreateWithFileFlags", kBtrCreateError,
     [](Env& e) { return e.create(MakeFileDefinition(20, 1024, TestKeys(), 0x0001)); }},
    {"CreateWithSegmentsDisagreeingOnDuplicates", kBtrCreateError,
     [](Env& e) {
       // kKeySegmented on the first entry joins it with the second into one key over bytes 1 to 4.
       // Only the first half allows duplicates, so the key as a whole has no clear rule.
       return e.createWithKeys({{1, 2, kKeySegmented | kKeyDuplicates, 0, 0}, {3, 2, 0, 0, 0}});
     }},

    {"CreateWithNoKeys", kBtrNumberOfKeys, [](Env& e) { return e.createWithKeys({}); }},
    {"CreateWithTooManyKeys", kBtrNumberOfKeys,
     [](Env& e) {
       // Each of the 25 one-byte keys would be valid alone, so only their number is at fault. The
       // row shows that 25 is too many but does not pin down the limit.
       return e.createWithKeys(std::vector<SegmentDefinition>(25, {1, 1, kKeyDuplicates, 0, 0}));
     }},

    {"CreateKeyPositionZero", kBtrKeyPosition,
     [](Env& e) {
       // Positions count from 1, so 0 lies in front of the record.
       return e.createWithKeys({{0, 6, 0, 0, 0}});
     }},
    {"CreateKeyPastTheRecord", kBtrKeyPosition,
     [](Env& e) {
       // Bytes 15 to 21 (15 + 7 - 1), one past the 20-byte record. A length of 6 would still fit.
       return e.createWithKeys({{15, 7, 0, 0, 0}});
     }},

    {"CreateRecordLengthZero", kBtrRecordLength,
     [](Env& e) {
       // Bytes 1 to 6 also lie outside an empty record, so the record length has to be judged
       // before the key positions for this status to come back.
       return e.createWithKeys({{1, 6, 0, 0, 0}}, 0);
     }},
    {"CreateRecordLengthTooLarge", kBtrRecordLength,
     [](Env& e) {
       return e.createWithKeys({{1, 6, 0, 0, 0}}, 5000);
     }},

    {"CreateKeyLengthZero", kBtrKeyLength,
     [](Env& e) {
       return e.createWithKeys({{1, 0, 0, 0, 0}});
     }},
    {"CreateKeyLengthOver255", kBtrKeyLength,
     [](Env& e) {
       // A 300-byte record has room for the key, which leaves its length, one over 255, as the
       // only reason to refuse.
       return e.createWithKeys({{1, 256, 0, 0, 0}}, 300);
     }},
    {"CreateSegmentedKeyOver255", kBtrKeyLength,
     [](Env& e) {
       // Each segment is below 255 and ends inside the 300 bytes, but 200 + 56 = 256. The limit
       // applies to the sum over the key's segments.
       return e.createWithKeys({{1, 200, kKeySegmented, 0, 0}, {201, 56, 0, 0, 0}}, 300);
     }},

    {"OpenATextFile", kBtrNotOurFile,
     [](Env& e) {
       e.writeFile("TEXT.DAT", "Moore    Archie   12 wins\n");
       return e.rm.open(e.dir.file("TEXT.DAT"));
     }},
    {"OpenAnEmptyFile", kBtrNotOurFile,
     [](Env& e) {
       // SQLite opens a zero-length file as a new, empty database, so the refusal has to come from
       // the record manager's own check.
       e.writeFile("EMPTY.DAT", "");
       return e.rm.open(e.dir.file("EMPTY.DAT"));
     }},
    {"OpenAForeignDatabase", kBtrNotOurFile,
     [](Env& e) {
       sqlite3* db = nullptr;
       sqlite3_open(e.dir.file("OTHER.DAT").c_str(), &db);
       // The table has the same name as the one in our files, so finding a table called record is
       // not enough to accept a database.
       sqlite3_exec(db, "CREATE TABLE record(id INTEGER PRIMARY KEY, data BLOB)", nullptr, nullptr,
                    nullptr);
       sqlite3_close(db);
       return e.rm.open(e.dir.file("OTHER.DAT"));
     }},
    {"OpenOursWithTheRecordTableChanged", kBtrNotOurFile,
     [](Env& e) { return e.rm.open(e.alteredFile("ALTER TABLE record ADD COLUMN extra BLOB")); }},
    {"OpenOursWithAKeyDefinitionRemoved", kBtrNotOurFile,
     [](Env& e) {
       // Leaves the rows of keys 0 and 2 with a gap between them.
       return e.rm.open(e.alteredFile("DELETE FROM key_segment WHERE key_number = 1"));
     }},
    {"OpenOursWithAKeyDefinitionBroken", kBtrNotOurFile,
     [](Env& e) { return e.rm.open(e.alteredFile("UPDATE key_segment SET length = 0")); }},
    {"OpenOursOfAnotherVersion", kBtrNotOurFile,
     [](Env& e) { return e.rm.open(e.alteredFile("PRAGMA user_version = 2")); }},
    {"OpenOursWithATriggerAdded", kBtrNotOurFile,
     [](Env& e) {
       // Tables and key rows stay as they were, so the check must also notice added schema
       // objects. If the file were accepted, each insert would empty it.
       return e.rm.open(
           e.alteredFile("CREATE TRIGGER t AFTER INSERT ON record BEGIN DELETE FROM record; END"));
     }},
    {"OpenADevice", kBtrNotOurFile, [](Env& e) { return e.rm.open("/dev/null"); }},

    {"InsertIntoAFileOpenedReadOnly", kBtrAccessDenied,
     [](Env& e) {
       Caller reader;
       reader.open(e.path, kOpenReadOnly);
       return reader.insert(TestRecord("C", 3));
     }},
    {"UpdateInAFileOpenedReadOnly", kBtrAccessDenied,
     [](Env& e) {
       Caller reader;
       reader.open(e.path, kOpenReadOnly);
       // The get works on a read-only open and makes A current, so the update is refused for lack
       // of access and not for lack of a position.
       reader.getEqual("A     ");
       return reader.update(TestRecord("A", 3));
     }},

    {"CreateNoReplaceOverAnExistingFile", kBtrFileExists,
     [](Env& e) {
       // TEST.DAT is both open and present. Without the mode this create gives kBtrCreateError, as
       // in CreateOpenElsewhere; with it, the file's existence is what gets reported.
       return e.create(MakeFileDefinition(20, 1024, TestKeys()), "TEST.DAT", kCreateNoReplace);
     }},

    {"BeginTwice", kBtrTransactionActive,
     [](Env& e) {
       e.rm.call(kBtrBeginTransaction);
       // The first transaction stays active while the test body reads the file through another
       // caller, so this row also requires that begin does not shut readers out.
       return e.rm.call(kBtrBeginTransaction);
     }},
    {"EndWithoutBegin", kBtrNoTransaction, [](Env& e) { return e.rm.call(kBtrEndTransaction); }},
    {"AbortWithoutBegin", kBtrNoTransaction,
     [](Env& e) { return e.rm.call(kBtrAbortTransaction); }},
    {"EndTwice", kBtrNoTransaction,
     [](Env& e) {
       e.rm.call(kBtrBeginTransaction);
       e.rm.call(kBtrEndTransaction);
       return e.rm.call(kBtrEndTransaction);
     }},
};

class BtrieveStatus : public ::testing::TestWithParam<StatusCase> {};

// Runs one row against its own Env, then looks at the file through a second, read-only caller
// while e.rm may still be open. The status is compared with EXPECT so that the file is examined
// even when the status is wrong.
TEST_P(BtrieveStatus, IsReturnedAndTheFileKeepsItsRecords) {
  Env env;
  EXPECT_EQ(GetParam().run(env), GetParam().expected);
  // Whatever was refused, the file still opens and holds exactly what it held.
  Caller check;
  ASSERT_EQ(check.open(env.path, kOpenReadOnly), kBtrOk);
  ASSERT_EQ(check.getEqual("A     "), kBtrOk);
  // The whole record is compared, so a refused update that still wrote A's win count would show.
  // The key list below reveals a record added, lost or renamed.
  EXPECT_EQ(check.record, TestRecord("A", 1));
  EXPECT_EQ(check.list(0), (std::vector<std::string>{"A", "B"}));
}

INSTANTIATE_TEST_SUITE_P(EveryPath, BtrieveStatus, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(BtrieveCreate, ReplacesAFileThatIsNotOpenAndKeepsOneWithNoReplace) {
  ScratchDirectory dir;
  std::string path = dir.file("H.REC");
  {
    // The inner block ends this Caller before the file is replaced, since creating over a file
    // that is still open is refused.
    Caller rm;
    ASSERT_EQ(CreateTestFile(path), kBtrOk);
    ASSERT_EQ(rm.open(path), kBtrOk);
    ASSERT_EQ(rm.insert(TestRecord("A", 1)), kBtrOk);
  }
  EXPECT_EQ(CreateTestFile(path, kCreateNoReplace), kBtrFileExists);
  // A different layout replaces the file: one key, 10-byte records.
  ASSERT_EQ(CreateFile(path, 10, {{1, 10, 0, 0, 0}}), kBtrOk);
  Caller rm;
  ASSERT_EQ(rm.open(path), kBtrOk);
  rm.record.assign(10, ' ');
  // End of file shows that record A went with the old file, and that a 10-byte buffer is now long
  // enough.
  EXPECT_EQ(rm.call(kBtrGetFirst), kBtrEndOfFile);
  rm.record = "0123456789";
  EXPECT_EQ(rm.call(kBtrInsert), kBtrOk);
  // The old layout had a key 1 and the new one has only key 0, so the old key definitions are gone
  // too.
  EXPECT_EQ(rm.call(kBtrGetFirst, 1), kBtrInvalidKeyNumber);
}

TEST(BtrieveCreate, ReplacesATextFileAndADamagedDatabase) {
  ScratchDirectory dir;
  std::string text = dir.file("TEXT.REC");
  std::ofstream(text) << "not a database\n";
  ASSERT_EQ(CreateTestFile(text), kBtrOk);

  std::string damaged = dir.file("DAMAGED.REC");
  ASSERT_EQ(CreateTestFile(damaged), kBtrOk);
  {
    // Opening for both reading and writing keeps the content. Only the first 23 bytes are
    // overwritten, which destroys the SQLite header and leaves the pages behind it in place.
    std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0);
    f << "garbage garbage garbage";
  }
  ASSERT_EQ(CreateTestFile(damaged), kBtrOk);
  for (const std::string& path : {text, damaged}) {
    Caller rm;
    ASSERT_EQ(rm.open(path), kBtrOk) << path;
    EXPECT_EQ(rm.insert(TestRecord("A", 1)), kBtrOk);
    EXPECT_EQ(rm.list(0), (std::vector<std::string>{"A"}));
  }
}

TEST(BtrieveCreate, ReplacesAForeignDatabaseWithOneOfOursInWalMode) {
  ScratchDirectory dir;
  std::string path = dir.file("FOREIGN.REC");
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE notes(text); CREATE VIEW v AS SELECT * FROM notes;"
               "CREATE TRIGGER t AFTER INSERT ON notes BEGIN DELETE FROM notes; END;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(CreateTestFile(path), kBtrOk);
  Caller rm;
  ASSERT_EQ(rm.open(path), kBtrOk);
  ASSERT_EQ(rm.insert(TestRecord("A", 1)), kBtrOk);
  EXPECT_EQ(rm.list(0), (std::vector<std::string>{"A"}));
  rm.close();
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  // WAL mode is recorded in the database file, so a new plain connection reports it even after the
  // record manager has closed.
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
  sqlite3_finalize(s);
  sqlite3_close(db);
}

TEST(BtrieveCreate, NamesAreTakenLiterally) {
  ScratchDirectory dir;
  auto previous = std::filesystem::current_path();
  // Relative names are resolved against the working directory, so the test moves into the scratch
  // directory to pass them bare. The setting belongs to the whole process and is put back at the
  // end.
  std::filesystem::current_path(dir.path());
  // Names that a database URI or SQLite itself would otherwise read as something else.
  for (std::string name : {":memory:", "file:X.DAT", "A?mode=ro#B%20.DAT", "spaced name.DAT"}) {
    EXPECT_EQ(CreateTestFile(name), kBtrOk) << name;
    Caller rm;
    ASSERT_EQ(rm.open(name), kBtrOk) << name;
    EXPECT_EQ(rm.insert(TestRecord("A", 1)), kBtrOk) << name;
    rm.close();
    // A name like :memory: would pass the calls above without leaving a file, so the file itself
    // is looked for. Reopening it by full path then shows that the record went into this very
    // file.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(name))) << name;
    Caller again;
    ASSERT_EQ(again.open(dir.file(name)), kBtrOk) << name;
    EXPECT_EQ(again.list(0), (std::vector<std::string>{"A"})) << name;
  }
  std::filesystem::current_path(previous);
}

TEST(BtrieveCreate, DoesNotOpenTheFileAndLeavesNothingBesideIt) {
  ScratchDirectory dir;
  ASSERT_EQ(CreateTestFile(dir.file("H.REC")), kBtrOk);
  std::vector<std::string> names;
  // In WAL mode SQLite keeps extra files next to an open database. Finding the one name shows that
  // create closed its connection and cleaned up.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"H.REC"}));
}

TEST(BtrieveOpen, ATruncatedFileIsNotOurs) {
  ScratchDirectory dir;
  std::string path = dir.file("CUT.DAT");
  ASSERT_EQ(CreateTestFile(path), kBtrOk);
  {
    Caller rm;
    ASSERT_EQ(rm.open(path), kBtrOk);
    // 300 records make the file span many pages. Keys 1000 to 1299 are distinct, so none of the
    // inserts is refused as a duplicate.
    for (int i = 0; i < 300; ++i) {
      ASSERT_EQ(rm.insert(TestRecord(std::to_string(1000 + i), i)), kBtrOk);
    }
  }
  auto size = std::filesystem::file_size(path);
  // Above 8192 bytes, size - 4096 is larger than size / 2, which is larger than 4096. Each cut is
  // then shorter than the one before, and resize_file never pads the file with zeros. For 40960
  // bytes the cuts are 36864, 20480, 4096 and 50, the last inside the 100-byte SQLite header.
  ASSERT_GT(size, 8192u);
  for (auto cut : {size - 4096, size / 2, std::uintmax_t{4096}, std::uintmax_t{50}}) {
    std::filesystem::resize_file(path, cut);
    Caller rm;
    EXPECT_EQ(rm.open(path), kBtrNotOurFile) << "cut to " << cut;
  }
}

TEST(BtrieveOpen, ExclusiveKeepsEveryOtherOpenerOut) {
  ScratchDirectory dir;
  std::string path = dir.file("X.DAT");
  ASSERT_EQ(CreateTestFile(path), kBtrOk);
  // The two refused opens below would otherwise wait out the full timeout.
  SetBusyTimeout(50);
  {
    Caller owner;
    ASSERT_EQ(owner.open(path, kOpenExclusive), kBtrOk);
    ASSERT_EQ(owner.insert(TestRecord("A", 1)), kBtrOk);
    Caller other;
    EXPECT_EQ(other.open(path), kBtrFileLocked);
    Caller another;
    EXPECT_EQ(another.open(path, kOpenExclusive), kBtrFileLocked);
  }
  SetBusyTimeout(5000);
  // The owner went out of scope with the block above, so a normal open succeeds again and finds
  // the record written under the exclusive lock.
  Caller after;
  ASSERT_EQ(after.open(path), kBtrOk);
  EXPECT_EQ(after.list(0), (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace ringwald::data::testing
