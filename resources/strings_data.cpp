#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

constexpr StringEntry kStrings[] = {
    {0, ""},  // placeholder until this subsystem's texts are added; id 0 is never loaded
};

}  // namespace

std::span<const StringEntry> DataStrings() { return kStrings; }

}  // namespace ringwald::resources
