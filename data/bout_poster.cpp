#include "data/bout_poster.h"

namespace ringwald::data {

BoutPosting ToBoutPosting(const engine::PostingFacts& facts) {
  BoutPosting posting;
  posting.division = facts.division;
  posting.key = facts.key;
  posting.historyStem = facts.historyStem;
  posting.opponentKey = facts.opponentKey;
  posting.result = static_cast<PostedResult>(static_cast<std::uint16_t>(facts.result));
  switch (facts.standing) {
    case engine::Standing::Won:
      posting.standing = PostedStanding::Won;
      break;
    case engine::Standing::Lost:
      posting.standing = PostedStanding::Lost;
      break;
    case engine::Standing::Drawn:
      posting.standing = PostedStanding::Drawn;
      break;
  }
  posting.stoppageRound = facts.stoppageRound;
  posting.scheduledRounds = facts.scheduledRounds;
  return posting;
}

int BoutPoster::postResult(const engine::PostingFacts& facts) {
  BoutPosting posting = ToBoutPosting(facts);
  return m_when ? PostBoutResult(posting, *m_when) : PostBoutResult(posting);
}

}  // namespace ringwald::data
