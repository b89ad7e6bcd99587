#include "data/bout_poster.h"

namespace ringwald::data {

int BoutPoster::postResult(const records::PostingFacts& facts) {
  return m_when ? PostBoutResult(facts, *m_when) : PostBoutResult(facts);
}

}  // namespace ringwald::data
