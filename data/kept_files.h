// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of a league kept open for one action of the user that posts many bouts (a season):
// opened with the action's first posting that needs them and closed when it ends, so that a
// bout costs no opening, no checkpoint and no removal of journals. Each is known by its path and
// what it must hold; a file that another program has put in its place since (a restore, a reset)
// is let go of and opened anew.

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

#include "data/data_file.h"

namespace ringwald::data {

struct KeptFiles {
  struct Kept {
    std::unique_ptr<DataFile> file;
    dev_t device = 0;
    ino_t inode = 0;
  };
  std::map<std::string, Kept> files;  // by path and label
  int depth = 0;                      // actions open on the league (the outermost counts)
  bool logReady = false;              // the log made and in the current layout
  bool markChecked = false;           // the log's durability mark read and brought up to date
};

}  // namespace ringwald::data
