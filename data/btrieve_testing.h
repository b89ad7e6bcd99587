// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fault injection for tests of the record manager and the layers above it: every write that the
// record manager makes to its files can be made to fail as a full disk or a failing device would.

namespace ringwald::data {

enum class SimulatedFault { None, DiskFull, IoError };

// From now on, let `writesBeforeFault` writes through, then fail every further write with
// `fault` until SimulateWriteFault(SimulatedFault::None) is called.
void SimulateWriteFault(SimulatedFault fault, int writesBeforeFault = 0);

// The syncs of the record manager's files so far in this process (each a wait for the disk),
// for benchmarks. The syncs of a file being made (Create) are not among them.
long SyncsSoFar();

// A power loss in this process, for a forked child of a test: from now on every write and
// sync of the record manager is an instant; at instant `instantsBefore` (0: the next one) every
// write that no sync of its file has made durable is undone and the process ends at once
// (exit status 0). Only the contents of files written since this call are restored.
void SimulatePowerLoss(long instantsBefore);

// From now on the machine counts as started again since every earlier posting, as after a power
// loss: the next opening of a league writes again from its log what its last bouts wrote.
void SimulateMachineRestart();

}  // namespace ringwald::data
