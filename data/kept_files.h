// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of a league kept open for one action of the user that posts many bouts (a season):
// opened with the action's first posting that needs them and closed when it ends, so that a
// bout costs no opening, no checkpoint and no removal of journals. Each is known by its path and
// what it must hold; a file that another program has put in its place since (a restore, a reset)
// is let go of and opened anew.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "data/data_file.h"

namespace ringwald::data {

struct KeptFiles {
  // At most this many stay open between two postings (a season of a big division touches a
  // history per boxer): the ones used longest ago are closed first.
  static constexpr std::size_t kMostKept = 64;

  struct Kept {
    std::unique_ptr<DataFile> file;
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t used = 0;  // `clock` at its last use
  };
  std::map<std::string, Kept> files;  // by path and label
  std::uint64_t clock = 0;
  int depth = 0;             // actions open on the league (the outermost counts)
  bool logReady = false;     // the log made and in the current layout
  bool markChecked = false;  // the log's durability mark read and brought up to date
  // Folders in which the action's postings made history files whose entries are not yet synced:
  // synced before the log's durability mark moves past the bouts that made them.
  std::set<std::string> unsyncedFolders;
};

}  // namespace ringwald::data
