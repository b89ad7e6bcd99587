// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one save of the Boxers dialog changed, for the windows that show the class: the boxer as
// he was named before and as he is named now. A new boxer was named nothing before; a removed
// one is named nothing now.

#include <optional>

#include "records/boxer_record.h"
#include "records/division.h"

namespace ringwald::views {

struct BoxerSaved {
  records::Division division = 0;
  std::optional<records::BoxerKey> was;
  std::optional<records::BoxerKey> now;
};

}  // namespace ringwald::views
