// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

namespace ringwald::resources {
namespace {

// The narration of a bout: every line the Commentary writes. Leading and trailing spaces are
// part of the texts.
constexpr StringEntry kStrings[] = {
    {340, " %s Knocks out %s "},
    {341, " %s Knocks down %s "},
    {345, " %s wins by TKO!! "},
    {347, " %s gets up at the count of %d. "},
    {350, "-Round %d-"},
    {364, " %s has injured his shoulder"},
    {366, " %s is developing a black eye"},
    {367, " Left eye of %s is swelling"},
    {368, " Left eye of %s is swollen shut"},
    {369, " Right eye of %s is swelling"},
    {370, " Right eye of %s is swollen shut"},
    {371, " %s is bleeding from the mouth"},
    {372, " %s is bleeding from the nose"},
    {374, " %s has injured his cheek"},
    {375, " %s's right hand is injured"},
    {376, " %s's left hand is injured"},
    {377, " %s has broken his jaw"},
    {378, " %s has a deep cut on his forehead"},
    {379, " %s seems to have injured his back"},
    {380, "*** Unknown injury ***"},
    {420, "   %s %s wins by decision. "},
    {421, "   The Fight is ruled a draw!"},
    {422, " Bout Result: "},
    {424, " %s wins a close round."},
    {426, " %s wins the round."},
    {428, " %s wins the round decisively."},
    {430, " %s dominates the round."},
    {432, " The round is even."},
    {550, " %s has a cut under his right eye"},
    {551, " %s has a cut over his right eye"},
    {552, " The cut over %s's right eye is affecting his vision"},
    {553, " %s has a cut under his left eye"},
    {554, " %s has a cut over his left eye"},
    {555, " The cut over %s's left eye is affecting his vision"},
    {556, " The ringside physician stops the fight! %s wins by TKO"},
    {1202, " %s is warned by the referee for a low blow."},
    {1203, " %s is warned by the referee for butting."},
    {1204, " %s is warned by the referee for holding and hitting."},
    {1205, " %s is warned by the referee for using his elbows."},
    {1210, " The fighters spend the opening round feeling each other out."},
    {1211, " Neither fighter generates much offense."},
    {1212, " %s backs %s up with a powerful blow!"},
    {1213, " %s hurts %s with a vicious blow!"},
    {1214, " %s looks likes he's ready to go down."},
};

}  // namespace

// The span points at the table itself, which has static storage, so it stays valid for the whole
// run and there is nothing to free. Its length is taken from the array, so a new row needs no
// count changed elsewhere.
std::span<const StringEntry> EngineStrings() { return kStrings; }

}  // namespace ringwald::resources
