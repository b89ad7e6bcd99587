// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/data_failure.h"

#include "resources/string_table.h"

namespace ringwald::data {
namespace {

constexpr int kStatusMeaningBase = 3000;  // string 3000 + status: the status's meaning
constexpr int kStatusRemedyBase = 3100;   // string 3100 + status: what to do about it

}  // namespace

std::string_view StatusRemedy(int status) {
  // The bounds keep lookups within strings 3101 to 3199.
  if (status <= 0 || status >= 100) return {};
  return resources::LoadString(kStatusRemedyBase + status);
}

std::string_view StatusMeaning(int status) {
  std::string_view text = resources::LoadString(kStatusMeaningBase + status);
  // A status without a text of its own falls back to string 3000.
  return text.empty() ? resources::LoadString(kStatusMeaningBase) : text;
}

}  // namespace ringwald::data
