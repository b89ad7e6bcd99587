// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/profile_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.h"

namespace ringwald::engine {
namespace {

using testing::LoadRecordFixture;
using testing::RecordBuilder;

BoxerProfile Read(const std::string& text, int* tokens = nullptr) {
  BoxerProfile p;
  int n = ReadProfileText(text, p);
  if (tokens) *tokens = n;
  return p;
}

// A full profile whose token `index` (1-based) is replaced by `token`.
std::string WithToken(int index, const std::string& token) {
  RecordBuilder b;
  std::string text = b.profileText();
  std::size_t pos = 0;
  for (int i = 1; i < index; ++i) {
    pos = text.find(' ', pos);
    ++pos;
  }
  std::size_t end = text.find(' ', pos);
  return text.substr(0, pos) + token + (end == std::string::npos ? "" : text.substr(end));
}

TEST(ProfileText, ReadsEveryTokenOfAFixture) {
  records::BoxerRecord record = LoadRecordFixture("puncher.txt");
  BoxerProfile p;
  EXPECT_EQ(ReadProfileText(ProfileTextOf(record), p), kProfileTokenCount);
  EXPECT_EQ(p.historyStem.view(), "PUNCHER");
  EXPECT_EQ(p.classCode, 82);
  EXPECT_EQ(p.foulClass, 'C');
  EXPECT_EQ(p.ringOrder, 'M');
  EXPECT_EQ(p.tkoRating, 60);
  EXPECT_EQ(p.altTkoRating, 40);
  EXPECT_EQ(p.activity[0], 6);
  EXPECT_EQ(p.activity[14], 2);
  EXPECT_EQ(p.shiftSelf, 'B');
  EXPECT_EQ(p.shiftGiven, 'A');
  EXPECT_EQ(p.injuryOrder.view(), "MNPEJS");
  EXPECT_EQ(p.offInstructions, 2);
  EXPECT_EQ(p.offenseFlags[0], 0u);
  EXPECT_EQ(p.offenseFlags[3], 0x40u);
  EXPECT_EQ(p.offenseFlags[15], 0x200080u);
  EXPECT_EQ(p.offenseFlags[18], 0x800010u);
  EXPECT_EQ(p.defenseFlags[2], 0u);
  EXPECT_EQ(p.defenseFlags[4], 0x400u);
  EXPECT_EQ(p.defenseFlags[14], 0x2000u);
}

TEST(ProfileText, NumberForms) {
  struct Case {
    const char* token;
    std::uint16_t value;
  };
  const Case cases[] = {
      {"010", 8}, {"0x10", 16},    {"0X1f", 31},     {"-5", 65531}, {"+7", 7},
      {"0", 0},   {"70000", 4464}, {"-0x10", 65520}, {"0777", 511},
  };
  for (const auto& c : cases) {
    int tokens = 0;
    BoxerProfile p = Read(WithToken(11, c.token), &tokens);  // tkoRating, 16-bit unsigned
    EXPECT_EQ(tokens, kProfileTokenCount) << c.token;
    EXPECT_EQ(p.tkoRating, c.value) << c.token;
  }
  BoxerProfile signedField = Read(WithToken(13, "-5"));  // activity of round 1, signed
  EXPECT_EQ(signedField.activity[0], -5);
}

TEST(ProfileText, ThirtyTwoBitFlagsKeepEveryBit) {
  BoxerProfile p = Read(WithToken(70, "0x80C00400"));  // offense kind 3
  EXPECT_EQ(p.offenseFlags[3], 0x80C00400u);
  p = Read(WithToken(101, "4294967295"));  // defense kind 18
  EXPECT_EQ(p.defenseFlags[18], 0xFFFFFFFFu);
}

TEST(ProfileText, CharacterTokenTakesOneCharacter) {
  // "AB" as foul class gives A, and B is then the next character token (spareChar1); the rest
  // of the text is read one token later than written, so the last token goes missing.
  int tokens = 0;
  BoxerProfile p = Read(WithToken(3, "AB"), &tokens);
  EXPECT_EQ(p.foulClass, 'A');
  EXPECT_EQ(p.spareChar1, 'B');
  EXPECT_EQ(p.spareChar2, 'x');
}

TEST(ProfileText, NumberEndsWhereItsFormEnds) {
  // "12X" reads 12 for spareNumber2 (token 9) and X as the discarded character token 10.
  RecordBuilder b;
  std::string t = b.profileText();
  std::size_t at = t.find(" 0 X ");
  ASSERT_NE(at, std::string::npos);
  t.replace(at, 5, " 12X ");
  int tokens = 0;
  BoxerProfile p = Read(t, &tokens);
  EXPECT_EQ(tokens, kProfileTokenCount);
  EXPECT_EQ(p.spareNumber2, 12);
  EXPECT_EQ(p.spareChar3, 'X');
  EXPECT_EQ(p.tkoRating, 30);
}

TEST(ProfileText, AnyBlankSeparates) {
  RecordBuilder b;
  std::string t = b.profileText();
  const char blanks[] = "\t\n\v\f\r ";
  std::size_t n = 0;
  for (char& c : t) {
    if (c == ' ') c = blanks[n++ % 6];
  }
  int tokens = 0;
  BoxerProfile p = Read(t, &tokens);
  EXPECT_EQ(tokens, kProfileTokenCount);
  EXPECT_EQ(p.tkoRating, 30);
}

TEST(ProfileText, StopsAtTheFirstTokenThatDoesNotRead) {
  int tokens = 0;
  BoxerProfile p = Read(WithToken(11, "abc"), &tokens);  // tkoRating is no number
  EXPECT_EQ(tokens, 10);
  EXPECT_EQ(p.spareChar3, 'X');
  EXPECT_EQ(p.tkoRating, 0);
  EXPECT_EQ(p.altTkoRating, 0);
  EXPECT_EQ(p.injuryOrder.length, 0);
  // A lone sign is no number either.
  EXPECT_EQ(Read(WithToken(2, "-"), &tokens).classCode, 0);
  EXPECT_EQ(tokens, 1);
}

TEST(ProfileText, EndingEarlyLeavesTheRestZero) {
  RecordBuilder b;
  b.tkoRating = 44;
  std::string full = b.profileText();
  int tokens = 0;
  BoxerProfile p = Read(full.substr(0, full.find(" 44 ") + 3), &tokens);
  EXPECT_EQ(tokens, 11);
  EXPECT_EQ(p.tkoRating, 44);
  EXPECT_EQ(p.activity[0], 0);
  EXPECT_EQ(Read("", &tokens).historyStem.length, 0);
  EXPECT_EQ(tokens, 0);
}

TEST(ProfileText, LongWordsKeepTheirFieldWidth) {
  // The word is one token however long; the field keeps its first characters.
  RecordBuilder b;
  b.historyStem = "VERYLONGSTEM";
  b.injuryOrder = "PMPMPMPM";
  int tokens = 0;
  BoxerProfile p = Read(b.profileText(), &tokens);
  EXPECT_EQ(tokens, kProfileTokenCount);
  EXPECT_EQ(p.historyStem.view(), "VERYLONG");
  EXPECT_EQ(p.injuryOrder.view(), "PMPMPM");
  EXPECT_EQ(p.offInstructions, 0);
}

TEST(ProfileText, TextEndsAtTheFirstNul) {
  RecordBuilder b;
  std::string bytes = b.key() + b.profileText();
  bytes[bytes.find(" 0x") + 1] = '\0';  // cuts it before the first flag set
  records::BoxerRecord record = RecordBuilder::RecordOf(bytes);
  BoxerProfile p;
  EXPECT_EQ(ReadProfileText(ProfileTextOf(record), p), 69);
  // With no NUL the text runs to the end of the record.
  records::BoxerRecord full;
  full.bytes.fill('7');
  EXPECT_EQ(ProfileTextOf(full).size(), records::kBoxerRecordLength - records::kProfileOffset);
}

TEST(ProfileText, PairedSpareTokensNeverReachOtherFields) {
  // Tokens 58 and 60 are overwritten by 59 and 61; what they hold changes nothing else.
  RecordBuilder b;
  std::string t = b.profileText();
  BoxerProfile plain = Read(t);
  BoxerProfile p = Read(WithToken(60, "999"));
  EXPECT_EQ(p.spareNumber4, plain.spareNumber4);
  EXPECT_EQ(Read(WithToken(58, "123")).spareNumber3, plain.spareNumber3);
}

}  // namespace
}  // namespace ringwald::engine
