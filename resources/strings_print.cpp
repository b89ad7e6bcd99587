// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

// Printing and printer setup: the abort dialog, the "Cannot print." box, the Printer setup
// dialog with its boxes, the printer settings dialog and the built-in PDF printer.
constexpr StringEntry kStrings[] = {
    {1700, "Cannot print."},
    {1701, "RW2"},
    {1702, "Ringwald"},
    {1703, "Sending"},
    {1704, "to print spooler."},
    {1705, "Cancel"},
    {1706, "Print to PDF file"},
    {1707, "PDF files (*.pdf)"},
    {1708, "%s already exists.\nDo you want to replace it?"},
    {1710, "Printer setup"},
    {1711, "&Printer:"},
    {1712, "&Ok"},
    {1713, "&Cancel"},
    {1714, "&Setup..."},
    {1715, "Insufficient memory."},
    {1716, "No printers installed."},
    {1717, "Cannot find printer driver."},
    {1718, "Invalid printer driver."},
    {1719, "%s on %s\t%s=%s,%s"},
    {1720, "PDF file"},
    {1721, "PDF Writer"},
    {1730, "Printer settings - %s"},
    {1731, "P&aper:"},
    {1732, "&Orientation:"},
    {1733, "Portrait"},
    {1734, "Landscape"},
    {1735, "&Resolution:"},
    {1736, "Printer's own"},
    {1737, "%d dpi"},
    {1738, "Co&lour:"},
    {1739, "Monochrome"},
    {1740, "Colour"},
    {1741, "Co&pies:"},
    {1742, "&Two-sided:"},
    {1743, "No"},
    {1744, "As the printer chooses"},
    {1745, "Long edge"},
    {1746, "Short edge"},
    {1747, "Output &file:"},
    {1748, "&Browse..."},
    {1749, "OK"},
    {1750, "Print Preview - %s"},
    {1751, "&Print..."},
    {1752, "&Close"},
    {1753, "Zoom &In"},
    {1754, "Zoom &Out"},
};

}  // namespace

std::span<const StringEntry> PrintStrings() { return kStrings; }

}  // namespace ringwald::resources
