// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fault injection for tests of the record manager and the layers above it: every write that the
// record manager makes to its files can be made to fail as a full disk or a failing device would.

namespace ringwald::data {

enum class SimulatedFault { None, DiskFull, IoError };

// From now on, let `writesBeforeFault` writes through, then fail every further write with
// `fault` until SimulateWriteFault(SimulatedFault::None) is called.
void SimulateWriteFault(SimulatedFault fault, int writesBeforeFault = 0);

// From now on the machine counts as started again since every earlier posting, as after a power
// loss: the next opening of a league writes again from its log what its last bouts wrote.
void SimulateMachineRestart();

}  // namespace ringwald::data
