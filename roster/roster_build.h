#pragma once
// The roster builder: writes the division files of a program directory from the TOML sources,
// and writes the sources back from the files.

#include <string>

namespace ringwald::roster {

// Reads every source of `sourceDirectory` and writes each division's boxer file and ratings file
// (career figures zero) under `dataDirectory`, which becomes the program directory. The fight
// histories of the boxers written are removed, since their figures start again at zero. Returns
// false with a message naming the file, boxer and field (or the data file) on the first fault;
// nothing is written when a source is bad.
bool BuildRoster(const std::string& sourceDirectory, const std::string& dataDirectory,
                 std::string& error, std::string* summary = nullptr);

// Writes one source file per division found under `dataDirectory` into `outputDirectory`, in the
// expert form. Returns false with a message on the first fault.
bool ExportRoster(const std::string& dataDirectory, const std::string& outputDirectory,
                  std::string& error, std::string* summary = nullptr);

}  // namespace ringwald::roster
