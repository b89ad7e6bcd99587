// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The roster builder: writes the division files of a league folder from the TOML sources,
// and writes the sources back from the files.

#include <string>

#include "data/status.h"

namespace ringwald::roster {

// Reads every source of `sourceDirectory` and makes `dataDirectory` a new league of those
// divisions: boxer files and ratings files (career figures zero), no fight histories. The league
// is written in a folder beside it and put in its place in one step, so that a failed or killed
// build leaves the folder as it was. A folder that is not empty (a league above all) is refused
// unless `reset`, which moves it whole to a dated backup folder that the summary names. The value
// is that summary; the first fault fails it, naming the file, boxer and field (or the data file).
data::Result<std::string> BuildRoster(const std::string& sourceDirectory,
                                      const std::string& dataDirectory, bool reset = false);

// Writes one source file per division found under `dataDirectory` into `outputDirectory`, in the
// expert form. The value says what was written; the first fault fails it.
data::Result<std::string> ExportRoster(const std::string& dataDirectory,
                                       const std::string& outputDirectory);

}  // namespace ringwald::roster
