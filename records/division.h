// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A weight class, numbered 0 (Heavyweight) to 12 (Flyweight) as the fight card lists them: the
// number picks the division's files, its name in the string table and its Statistics command.

namespace ringwald::records {

using Division = int;

}  // namespace ringwald::records
