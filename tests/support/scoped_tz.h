// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sets the TZ variable (or unsets it for nullopt) for one scope, and puts it back as it was.

#include <cstdlib>
#include <optional>
#include <string>

namespace ringwald::testing {

class ScopedTz {
 public:
  explicit ScopedTz(const std::optional<std::string>& value) {
    if (const char* old = std::getenv("TZ")) m_old = old;
    if (value) {
      ::setenv("TZ", value->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
  }
  ~ScopedTz() {
    if (m_old) {
      ::setenv("TZ", m_old->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
  }
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;

 private:
  std::optional<std::string> m_old;
};

}  // namespace ringwald::testing
