// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fight-card bar hands a new Record window (the Bout window gets the engine's
// BoutRequest, engine/bout.h). Rewritten by the next Record action and read only while the new
// window is being created.

#include <cstdint>

#include "records/boxer_record.h"
#include "records/division.h"

namespace ringwald::views {

struct RecordRequest {
  records::BoxerRecord record;     // the boxer shown, read by key from the division's boxer file
  records::Division division = 0;  // the weight class chosen in the bar
};

}  // namespace ringwald::views
