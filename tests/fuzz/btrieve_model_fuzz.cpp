// SPDX-License-Identifier: GPL-3.0-or-later
// Random operation sequences on the record manager, checked call by call against the in-memory
// model: any difference, and any crash, is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/data/btrieve_model.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ringwald::data::model::Driver driver(ringwald::fuzz::ScratchDirectory() + "/MODEL.DAT");
  std::string failure = driver.run(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "record manager and model differ: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
