// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary files of killed programs are cleared from the league: only our pattern, only of a
// process that is gone, never a folder or a link.

#include "data/temporary_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data_fixture.h"

namespace ringwald::data {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t GonePid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.insert(entry.path().lexically_relative(folder).string());
  }
  return names;
}

TEST(StaleTemporaryFiles, OnlyOursOfAGoneProcessAreRemoved) {
  testing::ScratchDir league;
  const std::string gone = std::to_string(GonePid());
  const std::string alive = std::to_string(getpid());
  fs::create_directory(league.path() + "/HEAVY");
  fs::create_directory(league.path() + "/KEEP.REC.new-" + gone + "-0");
  std::ofstream(league.path() + "/outside") << "x";
  fs::create_symlink(league.path() + "/outside", league.path() + "/LINK.REC.new-" + gone + "-0");
  const std::set<std::string> stale = {
      "HEBRACKE.REC.new-" + gone + "-3",     "HEBRACKE.REC.new-" + gone + "-3-wal",
      "HEBRACKE.REC.new-" + gone + "-3-shm", "HEBRACKE.REC.new-" + gone + "-3-journal",
      "HEAVY/HEAVY.RAT.new-" + gone + "-12",
  };
  const std::set<std::string> kept = {
      "HEAVY",
      "HEAVY/HEAVY.RAT",
      "HECALDEL.REC",
      "HECALDEL.REC.new-" + alive + "-0",  // being made right now
      "HECALDEL.REC.new-" + gone,          // not the pattern
      "HECALDEL.REC.new-x" + gone + "-1",
      "HECALDEL.REC.new-" + gone + "-1-old",
      ".new-" + gone + "-1",
      "KEEP.REC.new-" + gone + "-0",  // a folder
      "LINK.REC.new-" + gone + "-0",  // a link
      "outside",
  };
  for (const auto& name : stale) std::ofstream(league.path() + "/" + name) << "x";
  for (const auto& name : kept) {
    if (!fs::exists(fs::symlink_status(league.path() + "/" + name))) {
      std::ofstream(league.path() + "/" + name) << "x";
    }
  }

  ASSERT_TRUE(fs::is_symlink(league.path() + "/LINK.REC.new-" + gone + "-0"));
  EXPECT_EQ(RemoveStaleTemporaryFiles(league.path()), static_cast<int>(stale.size()));
  EXPECT_EQ(Names(league.path()), kept);
  EXPECT_TRUE(fs::exists(league.path() + "/outside"));
}

}  // namespace
}  // namespace ringwald::data
