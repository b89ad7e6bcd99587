// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// String-table ids of every narration line a bout writes.

namespace ringwald::engine::msg {

inline constexpr int kRoundHeading = 350;    // "-Round %d-"
inline constexpr int kKnocksOut = 340;       // attacker, defender
inline constexpr int kKnocksDown = 341;      // attacker, defender
inline constexpr int kGetsUpAtCount = 347;   // defender, count
inline constexpr int kWinsByTko = 345;       // winner
inline constexpr int kPhysicianStops = 556;  // winner
inline constexpr int kInjuredShoulder = 364;
inline constexpr int kBlackEye = 366;
inline constexpr int kLeftEyeSwelling = 367;
inline constexpr int kLeftEyeSwollenShut = 368;
inline constexpr int kRightEyeSwelling = 369;
inline constexpr int kRightEyeSwollenShut = 370;
inline constexpr int kBleedingMouth = 371;
inline constexpr int kBleedingNose = 372;
inline constexpr int kInjuredCheek = 374;
inline constexpr int kRightHandInjured = 375;
inline constexpr int kLeftHandInjured = 376;
inline constexpr int kBrokenJaw = 377;
inline constexpr int kCutForehead = 378;
inline constexpr int kInjuredBack = 379;
inline constexpr int kUnknownInjury = 380;  // no name
inline constexpr int kCutUnderRightEye = 550;
inline constexpr int kCutOverRightEye = 551;
inline constexpr int kCutOverRightEyeVision = 552;
inline constexpr int kCutUnderLeftEye = 553;
inline constexpr int kCutOverLeftEye = 554;
inline constexpr int kCutOverLeftEyeVision = 555;
inline constexpr int kWarnedLowBlow = 1202;
inline constexpr int kWarnedButting = 1203;
inline constexpr int kWarnedHolding = 1204;
inline constexpr int kWarnedElbows = 1205;
inline constexpr int kBacksUp = 1212;        // attacker, defender
inline constexpr int kHurts = 1213;          // attacker, defender
inline constexpr int kReadyToGoDown = 1214;  // defender
// Written ahead of the round verdict when neither boxer has more than one round point: kFeelingOut
// in round 1, kNoOffense in later rounds.
inline constexpr int kFeelingOut = 1210;
inline constexpr int kNoOffense = 1211;
// The next four run from the narrowest winning margin to the widest; RoundWinMessage picks one of
// them.
inline constexpr int kWinsCloseRound = 424;
inline constexpr int kWinsRound = 426;
inline constexpr int kWinsRoundDecisively = 428;
inline constexpr int kDominatesRound = 430;
inline constexpr int kRoundEven = 432;
inline constexpr int kBoutResult = 422;
inline constexpr int kWinsByDecision = 420;  // winner's first and last name
inline constexpr int kRuledDraw = 421;

}  // namespace ringwald::engine::msg
