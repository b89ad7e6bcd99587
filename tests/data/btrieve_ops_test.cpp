// SPDX-License-Identifier: GPL-3.0-or-later
// The operations of the record manager: walking keys, duplicates, descending keys, Get Equal
// running on into the following values, updates that move a record, and what a file keeps.

#include <gtest/gtest.h>

#include "tests/data/btrieve_fixture.h"

namespace ringwald::data::testing {
namespace {

using Names = std::vector<std::string>;

// Gives each test its own directory, file and open block. In the tests key 0 is the six-byte name
// and unique, key 1 the three-byte wins field with duplicates, and key 2 the same field
// descending.
class BtrieveOps : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("BOXERS.RAT");
    ASSERT_EQ(CreateTestFile(path), kBtrOk);
    ASSERT_EQ(rm.open(path), kBtrOk);
  }

  // A failed ASSERT leaves only this helper, and the test goes on. The order of the rows matters,
  // as it decides the order of equal key values.
  void insertAll(const std::vector<std::pair<std::string, int>>& rows) {
    for (const auto& [name, wins] : rows) ASSERT_EQ(rm.insert(TestRecord(name, wins)), kBtrOk);
  }

  // Members are destroyed in reverse order, so rm goes before the directory that holds its file.
  ScratchDirectory dir;
  std::string path;
  Caller rm;
};

TEST_F(BtrieveOps, WalksEveryKeyInItsOrder) {
  insertAll({{"Moore", 5}, {"Ali", 12}, {"Baer", 5}, {"Zale", 30}, {"Dempsy", 5}, {"Clay", 12}});
  EXPECT_EQ(rm.list(0), (Names{"Ali", "Baer", "Clay", "Dempsy", "Moore", "Zale"}));
  // Duplicates come back in insertion order on both directions of the same field.
  EXPECT_EQ(rm.list(1), (Names{"Moore", "Baer", "Dempsy", "Ali", "Clay", "Zale"}));
  // Descending turns the values round but not the duplicates: 30, then 12 twice with Ali still
  // before Clay, then 5 three times.
  EXPECT_EQ(rm.list(2), (Names{"Zale", "Ali", "Clay", "Moore", "Baer", "Dempsy"}));
}

TEST_F(BtrieveOps, GetFirstAndNextReturnTheKeyValueAndLength) {
  insertAll({{"Moore", 5}, {"Ali", 12}});
  ASSERT_EQ(rm.getFirst(2), kBtrOk);
  EXPECT_EQ(rm.keyText(3), " 12");
  EXPECT_EQ(rm.length, kTestRecordLength);
  ASSERT_EQ(rm.getNext(2), kBtrOk);
  EXPECT_EQ(rm.keyText(3), "  5");
  EXPECT_EQ(rm.record, TestRecord("Moore", 5));
  // Running off the end can be repeated: the second call gives the same status and does not start
  // again from the front.
  EXPECT_EQ(rm.getNext(2), kBtrEndOfFile);
  EXPECT_EQ(rm.getNext(2), kBtrEndOfFile);
}

TEST_F(BtrieveOps, GetLastFindsTheGreatestValueAndItsLatestDuplicate) {
  EXPECT_EQ(rm.getLast(0), kBtrEndOfFile);
  insertAll({{"Moore", 5}, {"Ali", 12}, {"Baer", 5}, {"Lewis", 3}});
  ASSERT_EQ(rm.getLast(0), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("Moore", 5));
  EXPECT_EQ(rm.getNext(0), kBtrEndOfFile);
  // Along the descending key the last value is the smallest; of equal values the latest.
  ASSERT_EQ(rm.getLast(2), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("Lewis", 3));
  // Get Last does not depend on the place set here: from 5 it goes straight to 12.
  ASSERT_EQ(rm.getEqual("  5", 1), kBtrOk);
  ASSERT_EQ(rm.getLast(1), kBtrOk);
  EXPECT_EQ(rm.keyText(3), " 12");
}

TEST_F(BtrieveOps, DeleteRemovesTheCurrentRecordAndNextGoesOnAfterIt) {
  insertAll({{"Moore", 5}, {"Ali", 12}, {"Baer", 5}, {"Zale", 30}});
  // The temporary has no open file, and that status comes before any question of a current record.
  EXPECT_EQ(Caller().remove(), kBtrFileNotOpen);
  ASSERT_EQ(rm.getEqual("Baer  "), kBtrOk);
  ASSERT_EQ(rm.remove(), kBtrOk);
  EXPECT_EQ(rm.remove(), kBtrInvalidPositioning);  // nothing current any more
  // Delete drops the current record but keeps the place, so Get Next from the removed Baer gives
  // Moore.
  ASSERT_EQ(rm.getNext(), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("Moore", 5));
  EXPECT_EQ(rm.getEqual("Baer  "), kBtrKeyNotFound);
  EXPECT_EQ(rm.list(0), (Names{"Ali", "Moore", "Zale"}));
  // The record has to leave the other indexes too, not just the one it was found by: of the two
  // fives on key 1 only Moore remains.
  EXPECT_EQ(rm.list(1), (Names{"Moore", "Ali", "Zale"}));
  // A removed record's unique key value is free again, and a refused write changes nothing.
  ASSERT_EQ(rm.insert(TestRecord("Baer", 7)), kBtrOk);
  ASSERT_EQ(rm.close(), kBtrOk);
  ASSERT_EQ(rm.open(path, kOpenReadOnly), kBtrOk);
  ASSERT_EQ(rm.getFirst(), kBtrOk);
  EXPECT_EQ(rm.remove(), kBtrAccessDenied);
  EXPECT_EQ(rm.list(0), (Names{"Ali", "Baer", "Moore", "Zale"}));
}

TEST_F(BtrieveOps, AnAbortedTransactionBringsADeletedRecordBack) {
  insertAll({{"Moore", 5}, {"Ali", 12}});
  ASSERT_EQ(rm.call(kBtrBeginTransaction), kBtrOk);
  ASSERT_EQ(rm.getFirst(), kBtrOk);
  ASSERT_EQ(rm.remove(), kBtrOk);
  ASSERT_EQ(rm.call(kBtrAbortTransaction), kBtrOk);
  EXPECT_EQ(rm.list(0), (Names{"Ali", "Moore"}));
}

TEST_F(BtrieveOps, GetEqualFindsTheFirstDuplicateAndNextRunsOnIntoTheFollowingValues) {
  insertAll({{"Moore", 5}, {"Ali", 12}, {"Baer", 5}, {"Zale", 30}, {"Lewis", 3}});
  ASSERT_EQ(rm.getEqual("  5", 1), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("Moore", 5));
  Names names;
  while (rm.getNext(1) == kBtrOk) names.push_back(rm.record.substr(0, 5));
  // Baer shares the value 5, then come 12 and 30. Lewis with 3 lies before the starting place and
  // does not appear.
  EXPECT_EQ(names, (Names{"Baer ", "Ali  ", "Zale "}));

  // Along the descending key the values after 5 are the smaller ones.
  ASSERT_EQ(rm.getEqual("  5", 2), kBtrOk);
  ASSERT_EQ(rm.getNext(2), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("Baer", 5));
  ASSERT_EQ(rm.getNext(2), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("Lewis", 3));
  EXPECT_EQ(rm.getNext(2), kBtrEndOfFile);
}

TEST_F(BtrieveOps, GetEqualOnTheUniqueKeyReadsTheRecord) {
  insertAll({{"Moore", 5}, {"Ali", 12}});
  // Search values for the name are padded to the full six bytes of the key.
  ASSERT_EQ(rm.getEqual("Ali   "), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("Ali", 12));
  EXPECT_EQ(rm.getEqual("Alx   "), kBtrKeyNotFound);
  EXPECT_EQ(rm.getEqual("ali   "), kBtrKeyNotFound);  // keys are case-sensitive bytes
}

TEST_F(BtrieveOps, UpdateMovesTheRecordAndGetNextContinuesFromItsNewPlace) {
  insertAll({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
  ASSERT_EQ(rm.getEqual("  2", 1), kBtrOk);
  ASSERT_EQ(rm.update(TestRecord("B", 4)), kBtrOk);
  // B now has D's value and, inserted before D, comes first of the two: next is D, not C.
  ASSERT_EQ(rm.getNext(1), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("D", 4));
  EXPECT_EQ(rm.list(1), (Names{"A", "C", "B", "D", "E"}));
}

TEST_F(BtrieveOps, UpdateReturnsTheKeyValueAndRewritesOnlyTheCurrentRecord) {
  insertAll({{"A", 1}, {"B", 2}});
  ASSERT_EQ(rm.getEqual("B     "), kBtrOk);
  ASSERT_EQ(rm.update(TestRecord("B", 9, "after")), kBtrOk);
  EXPECT_EQ(rm.keyText(6), "B     ");
  ASSERT_EQ(rm.getEqual("A     "), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("A", 1));
  ASSERT_EQ(rm.getEqual("B     "), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("B", 9, "after"));
}

TEST_F(BtrieveOps, InsertMakesTheRecordCurrentOnItsKey) {
  insertAll({{"A", 1}, {"C", 3}});
  ASSERT_EQ(rm.insert(TestRecord("B", 2)), kBtrOk);
  EXPECT_EQ(rm.keyText(6), "B     ");
  // Insert with key 0 has set the cursor at B, so no Get is needed before going on to C.
  ASSERT_EQ(rm.getNext(0), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("C", 3));
  // Given key 1, Insert puts the cursor on that key instead, which is why Get Next along key 0 is
  // refused at the end.
  ASSERT_EQ(rm.insert(TestRecord("D", 2), 1), kBtrOk);
  EXPECT_EQ(rm.keyText(3), "  2");
  ASSERT_EQ(rm.update(TestRecord("D", 7)), kBtrOk);  // the inserted record is current
  EXPECT_EQ(rm.getNext(0), kBtrDifferentKeyNumber);
}

TEST_F(BtrieveOps, TheKeysSurviveCloseAndOpen) {
  insertAll({{"Moore", 5}, {"Ali", 12}, {"Baer", 5}});
  ASSERT_EQ(rm.close(), kBtrOk);
  Caller again;
  ASSERT_EQ(again.open(path), kBtrOk);
  // The 12 leads on the descending key, then the two fives in their insertion order, so that order
  // has to be kept in the file as well.
  EXPECT_EQ(again.list(2), (Names{"Ali", "Moore", "Baer"}));
  EXPECT_EQ(again.insert(TestRecord("Ali", 1)), kBtrDuplicateKey);
}

TEST_F(BtrieveOps, AListingSeesWhatAnotherBlockWroteAheadOfIt) {
  insertAll({{"A", 1}, {"C", 3}, {"E", 5}});
  ASSERT_EQ(rm.getFirst(0), kBtrOk);
  Caller other;
  ASSERT_EQ(other.open(path), kBtrOk);
  ASSERT_EQ(other.insert(TestRecord("B", 2)), kBtrOk);
  // rm stands at A. The next record is looked up at the time of the call, so B, written after rm's
  // Get First, comes before C.
  ASSERT_EQ(rm.getNext(0), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("B", 2));
  ASSERT_EQ(other.insert(TestRecord("F", 6)), kBtrOk);
  EXPECT_EQ(rm.list(0), (Names{"A", "B", "C", "E", "F"}));
}

// A byte index lists its matches in key 0's order whether the file's records came in that order
// or not, and counts them; deleted and updated records are listed as they now stand.
TEST_F(BtrieveOps, AByteIndexListsItsMatchesInKeyOrderAndCountsThem) {
  ASSERT_EQ(BtrvAddByteIndex(rm.block, 9, 3), kBtrOk);  // the payload's first three bytes
  auto listing = [&](std::string_view value) {
    Names names;
    EXPECT_EQ(BtrvListMatching(rm.block, {{9, 3}}, value,
                               [&](const char* bytes, std::size_t size) {
                                 EXPECT_EQ(size, kTestRecordLength);
                                 std::string name(bytes, 6);
                                 names.push_back(name.substr(0, name.find(' ')));
                                 return true;
                               }),
              kBtrOk);
    std::int64_t count = -1;
    EXPECT_EQ(BtrvCountMatching(rm.block, {{9, 3}}, value, count), kBtrOk);
    EXPECT_EQ(count, static_cast<std::int64_t>(names.size()));
    return names;
  };
  for (const char* name : {"A", "C", "D", "F"})
    ASSERT_EQ(rm.insert(TestRecord(name, 1, "red")), kBtrOk);
  ASSERT_EQ(rm.insert(TestRecord("B", 1, "blue")), kBtrOk);
  EXPECT_EQ(listing("red"), (Names{"A", "C", "D", "F"}));
  ASSERT_EQ(rm.insert(TestRecord("AB", 1, "red")), kBtrOk);  // after A, inserted last
  EXPECT_EQ(listing("red"), (Names{"A", "AB", "C", "D", "F"}));
  ASSERT_EQ(rm.getEqual("C     "), kBtrOk);
  ASSERT_EQ(rm.call(kBtrDelete), kBtrOk);
  ASSERT_EQ(rm.getEqual("B     "), kBtrOk);
  ASSERT_EQ(rm.update(TestRecord("B", 1, "red")), kBtrOk);
  EXPECT_EQ(listing("red"), (Names{"A", "AB", "B", "D", "F"}));
  EXPECT_EQ(listing("blue"), Names{});
}

TEST_F(BtrieveOps, AnEmptyFileEndsAtGetFirst) {
  EXPECT_EQ(rm.getFirst(0), kBtrEndOfFile);
  // Get First found nothing but still chose the key, so this is end of file. Update needs a
  // current record and is refused for its positioning instead.
  EXPECT_EQ(rm.getNext(0), kBtrEndOfFile);
  EXPECT_EQ(rm.update(TestRecord("A", 1)), kBtrInvalidPositioning);
  ASSERT_EQ(rm.insert(TestRecord("A", 1)), kBtrOk);
  EXPECT_EQ(rm.list(0), (Names{"A"}));
}

TEST_F(BtrieveOps, TransactionsCommitOrRollBack) {
  insertAll({{"A", 1}});
  ASSERT_EQ(rm.call(kBtrBeginTransaction), kBtrOk);
  // Update rewrites the current record, so a Get has to come before it.
  ASSERT_EQ(rm.getEqual("A     "), kBtrOk);
  ASSERT_EQ(rm.update(TestRecord("A", 2)), kBtrOk);
  ASSERT_EQ(rm.call(kBtrEndTransaction), kBtrOk);

  ASSERT_EQ(rm.call(kBtrBeginTransaction), kBtrOk);
  ASSERT_EQ(rm.getEqual("A     "), kBtrOk);
  ASSERT_EQ(rm.update(TestRecord("A", 3)), kBtrOk);
  ASSERT_EQ(rm.insert(TestRecord("B", 1)), kBtrOk);
  ASSERT_EQ(rm.call(kBtrAbortTransaction), kBtrOk);

  // A second block shares none of rm's position, so it shows what the file holds: A with 2 from
  // the committed transaction, and neither the 3 nor B from the aborted one.
  Caller reader;
  ASSERT_EQ(reader.open(path), kBtrOk);
  ASSERT_EQ(reader.getEqual("A     "), kBtrOk);
  EXPECT_EQ(reader.record, TestRecord("A", 2));
  EXPECT_EQ(reader.list(0), (Names{"A"}));
}

TEST_F(BtrieveOps, CloseRollsBackAnOpenTransaction) {
  ASSERT_EQ(rm.call(kBtrBeginTransaction), kBtrOk);
  ASSERT_EQ(rm.insert(TestRecord("A", 1)), kBtrOk);
  // Closed without End Transaction: the insert succeeded, yet it must be gone when the file is
  // opened again.
  ASSERT_EQ(rm.close(), kBtrOk);
  ASSERT_EQ(rm.open(path), kBtrOk);
  EXPECT_EQ(rm.getFirst(0), kBtrEndOfFile);
}

TEST(BtrieveKeys, SegmentedKeysOrderBySegmentsEachInItsDirection) {
  ScratchDirectory dir;
  std::string path = dir.file("SEG.DAT");
  // Key 0: wins descending, then name ascending.
  std::vector<SegmentDefinition> keys = {{7, 3, kKeySegmented | kKeyDescending, 0, 0},
                                         {1, 6, 0, 0, 0}};
  ASSERT_EQ(CreateFile(path, kTestRecordLength, keys), kBtrOk);
  Caller rm;
  ASSERT_EQ(rm.open(path), kBtrOk);
  for (auto [name, wins] : std::vector<std::pair<std::string, int>>{
           {"Moore", 5}, {"Ali", 12}, {"Baer", 5}, {"Clay", 12}}) {
    ASSERT_EQ(rm.insert(TestRecord(name, wins)), kBtrOk);
  }
  // The twelves come before the fives, and names ascend within each: Ali and Clay, then Baer and
  // Moore.
  EXPECT_EQ(rm.list(0), (Names{"Ali", "Clay", "Baer", "Moore"}));
  // The search value is the plain bytes of the segments joined, three for wins and six for the
  // name; the caller does not invert the descending part.
  ASSERT_EQ(rm.getEqual("  5Moore "), kBtrOk);
  EXPECT_EQ(rm.record, TestRecord("Moore", 5));
  EXPECT_EQ(rm.keyText(9), "  5Moore ");
  // Uniqueness applies to the whole key: Baer with 5 exists already, while Baer with 6 differs in
  // the first segment and is accepted.
  EXPECT_EQ(rm.insert(TestRecord("Baer", 5)), kBtrDuplicateKey);
  EXPECT_EQ(rm.insert(TestRecord("Baer", 6)), kBtrOk);
}

TEST(BtrieveKeys, NullKeysStayOutOfTheirIndex) {
  ScratchDirectory dir;
  std::string path = dir.file("NULL.DAT");
  // Key 1 is null when the wins field is blank.
  std::vector<SegmentDefinition> keys = {{1, 6, 0, 0, 0},
                                         {7, 3, kKeyNull | kKeyModifiable, 0, ' '}};
  ASSERT_EQ(CreateFile(path, kTestRecordLength, keys), kBtrOk);
  Caller rm;
  ASSERT_EQ(rm.open(path), kBtrOk);
  std::string blank = TestRecord("Blank", 0);
  // Offset 6 counts from 0 and is the field that the key definition places at 7.
  blank.replace(6, 3, "   ");
  std::string blank2 = TestRecord("Blank2", 0);
  blank2.replace(6, 3, "   ");
  ASSERT_EQ(rm.insert(blank), kBtrOk);
  ASSERT_EQ(rm.insert(blank2), kBtrOk);  // null values are never duplicates of each other
  ASSERT_EQ(rm.insert(TestRecord("Ali", 12)), kBtrOk);
  ASSERT_EQ(rm.insert(TestRecord("Baer", 5)), kBtrOk);
  // The blank records are missing here but present along key 0: a null value keeps a record out of
  // that one index, not out of the file.
  EXPECT_EQ(rm.list(1), (Names{"Baer", "Ali"}));
  EXPECT_EQ(rm.list(0), (Names{"Ali", "Baer", "Blank", "Blank2"}));
  EXPECT_EQ(rm.getEqual("   ", 1), kBtrKeyNotFound);
  // A record that gets a value joins the index.
  ASSERT_EQ(rm.getEqual("Blank "), kBtrOk);
  ASSERT_EQ(rm.update(TestRecord("Blank", 7)), kBtrOk);
  // The new 7 falls between Baer's 5 and Ali's 12. Blank2 is still null and stays out.
  EXPECT_EQ(rm.list(1), (Names{"Baer", "Blank", "Ali"}));
}

TEST(BtrieveKeys, KeysCompareAsUnsignedBytes) {
  ScratchDirectory dir;
  std::string path = dir.file("BYTES.DAT");
  ASSERT_EQ(CreateFile(path, 4, {{1, 2, kKeyBinary, 0, 0}}), kBtrOk);
  Caller rm;
  ASSERT_EQ(rm.open(path), kBtrOk);
  // Strings with a zero byte need the explicit length 4; without it the constructor would stop at
  // the zero and keep one byte.
  for (std::string r : {std::string("\xFF\x01xx"), std::string("\x7F\x00xx", 4),
                        std::string("\x80\x00xx", 4), std::string("a\x00xx", 4)}) {
    rm.record = r;
    ASSERT_EQ(rm.call(kBtrInsert), kBtrOk);
  }
  std::vector<std::uint8_t> firsts;
  rm.record.assign(4, ' ');
  for (int s = rm.call(kBtrGetFirst); s == kBtrOk; s = rm.call(kBtrGetNext)) {
    firsts.push_back(static_cast<std::uint8_t>(rm.record[0]));
  }
  // As signed bytes 0x80 and 0xFF would be negative and come first; as unsigned ones they follow
  // 'a' (0x61) and 0x7F.
  EXPECT_EQ(firsts, (std::vector<std::uint8_t>{'a', 0x7F, 0x80, 0xFF}));
}

TEST(BtrieveReport, EveryStatusButSuccessAndEndOfFileIsShown) {
  ScratchDirectory dir;
  RecordingPresenter presenter;
  Caller rm;
  std::uint16_t length = kTestRecordLength;
  std::string path = dir.file("MISSING.DAT");
  std::vector<char> key(path.begin(), path.end());
  key.push_back('\0');
  EXPECT_EQ(BtrvCall(kBtrOpen, rm.block, rm.record.data(), length, key.data(), 0),
            kBtrFileNotFound);
  ASSERT_EQ(presenter.boxes.size(), 1u);
  EXPECT_EQ(presenter.boxes[0].id, resources::kMsgBtrieveError);
  // The numbers are those of the call: operation 0 is the Open, and 12 is its kBtrFileNotFound.
  EXPECT_EQ(presenter.boxes[0].text, "Btrieve Error   (Operation = 0 Status code = 12)      ");

  path = dir.file("EMPTY.DAT");
  ASSERT_EQ(CreateTestFile(path), kBtrOk);
  key.assign(path.begin(), path.end());
  key.push_back('\0');
  ASSERT_EQ(BtrvCall(kBtrOpen, rm.block, rm.record.data(), length, key.data(), 0), kBtrOk);
  EXPECT_EQ(BtrvCall(kBtrGetFirst, rm.block, rm.record.data(), length, key.data(), 0),
            kBtrEndOfFile);
  // Still one box: neither the successful Open nor the end of file added another. End of file is
  // how an ordinary listing stops, so it is not shown as an error.
  EXPECT_EQ(presenter.boxes.size(), 1u);
  std::string name = "Nobody";
  EXPECT_EQ(BtrvCall(kBtrGetEqual, rm.block, rm.record.data(), length, name.data(), 0),
            kBtrKeyNotFound);
  ASSERT_EQ(presenter.boxes.size(), 2u);
  EXPECT_EQ(presenter.boxes[1].text, "Btrieve Error   (Operation = 5 Status code = 4)      ");
}

}  // namespace
}  // namespace ringwald::data::testing
