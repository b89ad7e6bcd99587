// SPDX-License-Identifier: GPL-3.0-or-later
// Random sequences of operations on two position blocks of one file, checked call by call
// against a simple in-memory model of the record manager.

#include "tests/data/btrieve_model.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/data/btrieve_fixture.h"

namespace ringwald::data::testing {
namespace {

TEST(BtrieveModel, RandomSequencesMatchTheModel) {
  ScratchDirectory dir;
  std::mt19937 random(20240611);
  for (int sequence = 0; sequence < 60; ++sequence) {
    std::vector<std::uint8_t> bytes(600);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    model::Driver driver(dir.file("MODEL.DAT"));
    std::string failure = driver.run(bytes.data(), bytes.size());
    ASSERT_EQ(failure, "") << "sequence " << sequence;
  }
}

}  // namespace
}  // namespace ringwald::data::testing
