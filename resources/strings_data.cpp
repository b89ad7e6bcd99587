// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

// The division data's texts: the file extensions, the weight classes in Division order, and
// (3000 + status) the meaning of each record-manager status, for terminal reports that name the
// file.
constexpr StringEntry kStrings[] = {
    {290, ".DAT"},
    {291, ".RAT"},
    {390, "Heavyweight"},
    {391, "Cruiserweight"},
    {392, "Light Heavy"},
    {393, "Middleweight"},
    {394, "Jr. Middleweight"},
    {395, "Welterweight"},
    {396, "Jr. Welterweight"},
    {397, "Lightweight"},
    {398, "Jr. Lightweight"},
    {399, "Featherweight"},
    {400, "Jr. Featherweight"},
    {401, "Bantamweight"},
    {402, "Flyweight"},
    {3000, "record-manager error"},
    {3001, "invalid operation"},
    {3002, "the file could not be read or written, or is damaged"},
    {3003, "file not open"},
    {3004, "key value not found"},
    {3005, "duplicate key value"},
    {3006, "invalid key number"},
    {3007, "key number differs from the preceding read"},
    {3008, "no current record"},
    {3009, "end of file"},
    {3010, "a key that is not modifiable would change"},
    {3011, "invalid file name"},
    {3012, "file not found"},
    {3018, "disk full"},
    {3022, "record of the wrong length"},
    {3024, "page size error"},
    {3025, "the file could not be created"},
    {3026, "invalid number of keys"},
    {3027, "invalid key position"},
    {3028, "invalid record length"},
    {3029, "invalid key length"},
    {3030, "not a Ringwald data file"},
    {3046, "access denied"},
    {3051, "holds another file's data"},
    {3052, "a count is at its largest"},
    {3059, "file already exists"},
    {3084, "record locked by another program"},
    {3085, "file locked by another program"},
    // (3100 + status) what to do about it, where the user can do something.
    {3102, "the file is damaged: restore the league from a backup (ringwald-cli restore FILE)"},
    {3112,
     "the league lacks this file: restore it from a backup (ringwald-cli restore FILE), "
     "or choose another league folder with --data or RINGWALD_DATA"},
    {3118, "the disk is full: free some space, then try again"},
    {3122, "the file is damaged: restore the league from a backup (ringwald-cli restore FILE)"},
    {3130,
     "the file is damaged or not one of the league's: restore the league from a backup "
     "(ringwald-cli restore FILE)"},
    {3146,
     "the folder or the file is read-only: choose another league folder with --data or "
     "RINGWALD_DATA"},
    {3184, "another program is writing the league: try again when it is done"},
    {3185, "another program is writing the league: try again when it is done"},
};

}  // namespace

// The span takes its length from the array, so a new row is included without further change. The
// lookup index sorts the rows by id, so their order here is only for the reader, but an id must
// not appear in another part.
std::span<const StringEntry> DataStrings() { return kStrings; }

}  // namespace ringwald::resources
