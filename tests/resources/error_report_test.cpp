// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/error_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace ringwald::resources {
namespace {

class RecordingPresenter final : public MessagePresenter {
 public:
  void present(const MessageBox& box) override { boxes.push_back(box); }
  std::vector<MessageBox> boxes;
};

class ErrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetMessagePresenter(&recorder_); }
  void TearDown() override {
    SetMessagePresenter(previous_);
    // The overflow flag outlives a test as well, so it is cleared here even when a test stops half
    // way.
    SetPaneOverflow(false);
  }
  RecordingPresenter recorder_;
  MessagePresenter* previous_ = nullptr;
};

TEST_F(ErrorReportTest, DetailIsWrappedInBlanksAndParentheses) {
  ShowMessage(kMsgBtrieveError, "Operation = 5 Status code = 4");
  ASSERT_EQ(recorder_.boxes.size(), 1u);
  // Three blanks go before the opening parenthesis and six after the closing one.
  EXPECT_EQ(recorder_.boxes[0].text, "Btrieve Error   (Operation = 5 Status code = 4)      ");
  EXPECT_EQ(recorder_.boxes[0].caption, "Ringwald Error");
  EXPECT_EQ(recorder_.boxes[0].icon, MessageIcon::Exclamation);
}

TEST_F(ErrorReportTest, MessageWithoutDetailAndIconsByRow) {
  ShowMessage(kMsgTooManyChildren);
  ShowMessage(kMsgPaneFull);
  ASSERT_EQ(recorder_.boxes.size(), 2u);
  EXPECT_EQ(recorder_.boxes[0].text, "Too many Ringwald child windows are open.");
  EXPECT_EQ(recorder_.boxes[1].icon, MessageIcon::Hand);
}

TEST_F(ErrorReportTest, IdOutsideTheTableShowsNothing) {
  ShowMessage(352);
  ShowMessage(265);
  EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(ErrorReportTest, InternalErrorNamesModuleAndLine) {
  ReportInternalError("MDI", 182);
  ASSERT_EQ(recorder_.boxes.size(), 1u);
  // This message adds no words of its own, so the text starts with the three blanks.
  EXPECT_EQ(recorder_.boxes[0].text, "   ( File: MDI  Line: 182)      ");
}

TEST_F(ErrorReportTest, TextIsCutAt159Characters) {
  ShowMessage(kMsgBtrieveError, std::string(200, 'x'));
  ASSERT_EQ(recorder_.boxes.size(), 1u);
  // The 200 characters of detail alone pass the limit, so the cut falls inside them.
  EXPECT_EQ(recorder_.boxes[0].text.size(), 159u);
}

TEST_F(ErrorReportTest, SpoolCodesMapToTheirMessages) {
  const std::pair<int, int> cases[] = {{-1, 361}, {-4, 362}, {-5, 363}};
  for (auto [code, id] : cases) {
    recorder_.boxes.clear();
    ReportSpoolError(code);
    ASSERT_EQ(recorder_.boxes.size(), 1u) << code;
    EXPECT_EQ(recorder_.boxes[0].id, id);
  }
  recorder_.boxes.clear();
  // These two codes lie between the reported ones but must open no box.
  ReportSpoolError(-3);
  ReportSpoolError(-2);
  EXPECT_TRUE(recorder_.boxes.empty());
}

// Boxes held back are shown in their order when the holder ends, through the holder around it
// when there is one, and never once dropped.
TEST_F(ErrorReportTest, HeldBoxesAreShownInOrderWhenTheHolderEndsUnlessDropped) {
  {
    HeldMessages outer;
    ShowMessage(kMsgTooManyChildren);
    {
      HeldMessages inner;
      ShowMessage(kMsgPaneFull);
      ReportSpoolError(-1);
    }
    {
      HeldMessages dropped;
      ShowMessage(kMsgBtrieveError, "Operation = 5 Status code = 4");
      dropped.drop();
      ShowMessage(kMsgBtrieveError, "Operation = 2 Status code = 9");
    }
    EXPECT_TRUE(recorder_.boxes.empty());
  }
  std::vector<int> ids;
  for (const MessageBox& box : recorder_.boxes) ids.push_back(box.id);
  EXPECT_EQ(ids, (std::vector<int>{kMsgTooManyChildren, kMsgPaneFull, kMsgSpoolGeneral}));
  recorder_.boxes.clear();
  ShowMessage(kMsgPaneFull);
  EXPECT_EQ(recorder_.boxes.size(), 1u);  // nothing holds them any more
}

TEST_F(ErrorReportTest, PaneOverflowFlagIsSetAndCleared) {
  EXPECT_FALSE(IsPaneOverflow());
  SetPaneOverflow(true);
  EXPECT_TRUE(IsPaneOverflow());
  SetPaneOverflow(false);
}

}  // namespace
}  // namespace ringwald::resources
