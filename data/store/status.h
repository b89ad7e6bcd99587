// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where SQLite's results and the system's error numbers become record-manager
// statuses.

#include <sqlite3.h>

namespace ringwald::data::detail {

// What the store was doing, which decides what a failure means to the caller.
enum class Context { Open, Read, Write, Lock, Create };

int StatusOfErrno(int error, Context context);
int StatusOf(sqlite3* db, int rc, Context context);

}  // namespace ringwald::data::detail
