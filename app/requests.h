#pragma once
// What the fight-card bar hands a new window: the Bout window gets the engine's BoutRequest
// (engine/bout.h), the Record window a RecordRequest. Each is rewritten by the next Fight or
// Record action and read only while the new window is being created.

#include <cstdint>

#include "engine/boxer_record.h"

namespace ringwald::app {

struct RecordRequest {
  engine::BoxerRecord record;  // the boxer shown, read by key from the division's boxer file
  std::int16_t division = 0;   // the weight class chosen in the bar
};

}  // namespace ringwald::app
