// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/resource_probe.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace ringwald::app {
namespace {

// MemAvailable of /proc/meminfo (what the kernel can give without swapping), else the free
// physical pages.
std::optional<std::uint64_t> AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  std::uint64_t kib = 0;
  std::string unit;
  // Ends at the first line that is not a name and a number; the sysconf figures below then serve
  // instead.
  while (meminfo >> name >> kib) {
    std::getline(meminfo, unit);
    if (name == "MemAvailable:") return kib * 1024;
  }
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages < 0 || pageSize < 0) return std::nullopt;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

class SystemProbe final : public ResourceProbe {
 public:
  std::optional<std::uint64_t> freeSpace(Heap) override { return AvailableMemory(); }
};

SystemProbe g_systemProbe;
ResourceProbe* g_probe = &g_systemProbe;

}  // namespace

ResourceProbe& CurrentResourceProbe() { return *g_probe; }

ResourceProbe* SetResourceProbe(ResourceProbe* probe) {
  ResourceProbe* previous = g_probe;
  g_probe = probe ? probe : &g_systemProbe;
  // The system's probe is reported as nullptr, so passing the result back in restores whichever
  // probe was in use.
  return previous == &g_systemProbe ? nullptr : previous;
}

}  // namespace ringwald::app
