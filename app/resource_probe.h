// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much room the window system has for one more child window. The program's only limit on
// open children: CreateChild refuses a new one (message 434) while either heap has 4096 bytes or
// less free. On this system both heaps stand for the memory available to the program; tests
// install a probe that reports "low".

#include <cstdint>
#include <optional>

namespace ringwald::app {

enum class Heap { User, Gdi };

// Free space at or below this refuses a new child window.
inline constexpr std::uint64_t kMinimumFreeHeap = 4096;

class ResourceProbe {
 public:
  virtual ~ResourceProbe() = default;
  // Free bytes of the heap; nullopt when the heap cannot be found (the child is refused silently).
  virtual std::optional<std::uint64_t> freeSpace(Heap heap) = 0;
};

// The probe in use: the available memory of the system unless a test installed another.
ResourceProbe& CurrentResourceProbe();
// Installs `probe` (not owned; nullptr restores the system's). Returns the previous one.
ResourceProbe* SetResourceProbe(ResourceProbe* probe);

}  // namespace ringwald::app
