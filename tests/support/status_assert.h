// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A call's data::Status as a test's assertion: EXPECT_TRUE(Succeeded(ListHistory(...))) fails
// with the failure's message and, where the files disagree with the bout log, why.

#include <gtest/gtest.h>

#include "data/status.h"

namespace ringwald::testing {

inline ::testing::AssertionResult Succeeded(const data::Status& status) {
  if (status.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << status.messageWithProblem();
}

template <class T>
::testing::AssertionResult Succeeded(const data::Result<T>& result) {
  return Succeeded(result.status());
}

}  // namespace ringwald::testing
