/*
 * Holds the tutorial as constant data and answers lookups on it. A row is found by level, by the
 * step number it waits for and by what shows it; its `after` is the number the next row of that
 * level waits for, so level 1 runs 0 to 1, 1 to 2, 2 to 3. Changing one number of such a chain
 * means changing its neighbour, or the later steps are never matched. The small predicates are
 * what rows hand over as `piece`, for StepFocus to try on the board's cells when it picks what to
 * light.
 */
#include "tutorial/StepTable.h"

#include <algorithm>
#include <array>

#include "board/Node.h"
#include "model/Configuration.h"
#include "model/Item.h"

namespace {
using C = Configuration;
using By = StepShownBy;
using On = StepFocus::On;

// Compared with `Item::color` when a Group step picks its cells. The colour is a preference, not a
// filter: a group of 3 in the asked colour beats a group of 8 in another, but with no such group
// the biggest of the rest is lit. 0 stands for no preference, so no colour named here may be 0.
constexpr int kRed = 5, kBlue = 1;

// Like the other predicates, a plain function without captured state, since `piece` is a bare
// function pointer. StepFocus scans row by row from cell (0, 0) and stops after `most` matches; no
// row sets `most`, so its default of 1 lights just the first match.
bool LineBreaker(const Node& n) {
    // The test for a piece comes first because a cell can be empty; reading `type` without it
    // would go through a null item.
    return n.item && (Item::IsColumnBreaker(n.item->type) || Item::IsRowBreaker(n.item->type));
}
// Separate from LineBreaker so that level 3 can light the bomb in its first step and the X breaker
// in its third, with both on the board.
bool Bomb(const Node& n) { return n.item && Item::IsBombBreaker(n.item->type); }
bool XBreaker(const Node& n) { return n.item && Item::IsXBreaker(n.item->type); }
// Compares one exact type, so a further kind of cone would have to be added here before the level
// 4 step could light it.
bool Cone(const Node& n) { return n.item && n.item->type == ITEM_TYPE::ITEM_COLORCONE; }
// Asks the cell, not the piece, so a cage counts whatever it holds, even nothing. Caged cells need
// this predicate: a Group step passes over them, because its search takes uncaged pieces only.
bool Caged(const Node& n) { return static_cast<bool>(n.cage); }
bool Mine(const Node& n) {
    // Both ends count, so a mine matches with any number of layers left from 1 to 5. This relies
    // on the enumerators between the two being mines and nothing else; a type inserted among them
    // would be lit as a mine.
    return n.item && n.item->type >= ITEM_TYPE::MINE_1_LAYER && n.item->type <= ITEM_TYPE::MINE_5_LAYER;
}
// Serves two levels: 16, which introduces the candy, and the second step of 25, which swaps a
// piece next to one. A change here moves the focus of both.
bool RockCandy(const Node& n) { return n.item && n.item->IsRockCandy(); }
// Both steps of level 13 use this, so they search for the same kind of piece though each has its
// own StepFocus.
bool Toy(const Node& n) { return n.item && n.item->IsCollectible(); }
bool Marshmallow(const Node& n) { return n.item && n.item->IsMarshmallow(); }
// As with cages, the waffle belongs to the cell, so the match holds whichever piece lies on top
// and also when none does.
bool Waffled(const Node& n) { return static_cast<bool>(n.waffle); }

// clang-format off
const std::array<TutorialStep, 37> kSteps{{
    {1, 0, &C::Level1Step1, "Level 1 Step 1", 1, By::Show,
     {.text = "Tap two or more touching pieces of one colour to clear them",
      .on = On::Group,
      .colour = kRed,
      .mask = true,
      .next = true}},
    {1, 1, &C::Level1Step2, "Level 1 Step 2", 2, By::NextButton,
     {.text = "Go on: tap the lit group! Every tap uses one move", .on = On::Group, .colour = kRed, .mask = true}},
    {1, 2, &C::Level1Step3, "Level 1 Step 3", 3, By::Show,
     {.text = "Clear the pieces shown up here before your moves run out",
      .on = On::Object,
      .object = "TargetPanel",
      .replaces = true,
      .skip = "OK"}},
    {2, 0, &C::Level2Step1, "Level 2 Step 1", 1, By::Show,
     {.text = "A group of five leaves a line breaker: tap it to clear its whole line",
      .on = On::Pieces,
      .piece = LineBreaker,
      .mask = true}},
    {2, 1, &C::Level2Step2, "Level 2 Step 2", 2, By::Show,
     {.text = "Here is another line breaker. Tap it too!", .on = On::Pieces, .piece = LineBreaker, .replaces = true}},
    {2, 2, &C::Level2Step3, "Level 2 Step 3", 3, By::Show,
     {.text = "Clear a group of exactly five to make a line breaker of your own", .replaces = true, .skip = "OK"}},
    {3, 0, &C::Level3Step1, "Level 3 Step 1", 1, By::Show,
     {.text = "Tap the bomb: it blasts every piece around it", .on = On::Pieces, .piece = Bomb, .mask = true}},
    {3, 1, &C::Level3Step2, "Level 3 Step 2", 2, By::Show,
     {.text = "A group of six leaves a bomb", .replaces = true}},
    {3, 2, &C::Level3Step3, "Level 3 Step 3", 3, By::Show,
     {.text = "Tap the X breaker: it clears both diagonals", .on = On::Pieces, .piece = XBreaker, .replaces = true}},
    {3, 3, &C::Level3Step4, "Level 3 Step 4", 4, By::Show,
     {.text = "A group of seven or more leaves an X breaker", .replaces = true}},
    {3, 4, &C::Level3Step5, "Level 3 Step 5", 5, By::Show,
     {.text = "Six make a bomb, seven or more an X breaker: make them and use them", .replaces = true, .skip = "OK"}},
    {4, 0, &C::Level4Step1, "Level 4 Step 1", 1, By::Show,
     {.text = "Tap the colour cone to clear every piece of one colour", .on = On::Pieces, .piece = Cone, .mask = true}},
    {4, 1, &C::Level4Step2, "Level 4 Step 2", 2, By::Show,
     {.text = "A standing group of ten or more turns into a colour cone when cleared", .replaces = true}},
    {4, 2, &C::Level4Step3, "Level 4 Step 3", 3, By::Show,
     {.text = "Look for big groups: ten or more make a colour cone", .replaces = true, .skip = "OK"}},
    {5, 0, &C::Level5Step1, "Level 5 Step 1", 1, By::Show,
     {.text = "Tap this breaker: its blast reaches the others and sets them off too", .on = On::Chain, .mask = true}},
    {5, 1, &C::Level5Step2, "Level 5 Step 2", 2, By::Show,
     {.text = "A blast that reaches another breaker sets it off too", .replaces = true, .skip = "OK"}},
    {6, 0, &C::Level6Step1, "Level 6 Step 1", 1, By::Show,
     {.text = "A caged piece can't fall: clear it in a group to open the cage",
      .on = On::Pieces,
      .piece = Caged,
      .skip = "OK"}},
    {7, 0, &C::Level7Step1, "Level 7 Step 1", 1, By::Show,
     {.text = "The single breaker clears any one piece: tap it",
      .on = On::Object,
      .booster = BOOSTER_TYPE::SINGLE_BREAKER,
      .mask = true}},
    {7, 1, &C::Level7Step2, "Level 7 Step 2", 2, By::BoosterButton,
     {.text = "Now tap a caged piece in a corner to clear it",
      .on = On::Pieces,
      .piece = Caged,
      .mask = true,
      .needsArmed = true}},
    {9, 0, &C::Level9Step1, "Level 9 Step 1", 1, By::Show,
     {.text = "Toy mines lose a layer each time a piece next to them is cleared",
      .on = On::Pieces,
      .piece = Mine,
      .skip = "OK"}},
    {10, 0, &C::Level10BeginStep1, "Level 10 Begin Step 1", 1, By::ShowOnMap,
     {.text = "Tick +5 moves before you start when a level is tight",
      .on = On::Object,
      .booster = BOOSTER_TYPE::BEGIN_FIVE_MOVES,
      .mask = true}},
    {12, 0, &C::Level12Step1, "Level 12 Step 1", 1, By::Show,
     {.text = "The row breaker clears a whole row: tap it",
      .on = On::Object,
      .booster = BOOSTER_TYPE::ROW_BREAKER,
      .mask = true}},
    {12, 1, &C::Level12Step2, "Level 12 Step 2", 2, By::BoosterButton,
     {.text = "Aim it at the row of toy mines", .on = On::Pieces, .piece = Mine, .mask = true, .needsArmed = true}},
    {13, 0, &C::Level13Step1, "Level 13 Step 1", 1, By::Show,
     {.text = "Bring the toy down into a toy box at the bottom",
      .on = On::Pieces,
      .piece = Toy,
      .mask = true,
      .next = true}},
    {13, 1, &C::Level13Step2, "Level 13 Step 2", 2, By::NextButton,
     {.text = "Clear the pieces under a toy so it falls", .on = On::Pieces, .piece = Toy, .skip = "OK"}},
    {15, 0, &C::Level15Step1, "Level 15 Step 1", 1, By::Show,
     {.text = "The column breaker clears a whole column: tap it",
      .on = On::Object,
      .booster = BOOSTER_TYPE::COLUMN_BREAKER,
      .mask = true}},
    {15, 1, &C::Level15Step2, "Level 15 Step 2", 2, By::BoosterButton,
     {.text = "Aim it down the column of toy mines",
      .on = On::Pieces,
      .piece = Mine,
      .mask = true,
      .needsArmed = true}},
    {16, 0, &C::Level16Step1, "Level 16 Step 1", 1, By::Show,
     {.text = "A rock candy breaks when a piece of its own colour next to it is cleared",
      .on = On::Pieces,
      .piece = RockCandy,
      .skip = "OK"}},
    {18, 0, &C::Level18Step1, "Level 18 Step 1", 1, By::Show,
     {.text = "The rainbow clears every piece of one colour: tap it",
      .on = On::Object,
      .booster = BOOSTER_TYPE::RAINBOW_BREAKER,
      .mask = true}},
    {18, 1, &C::Level18Step2, "Level 18 Step 2", 2, By::BoosterButton,
     {.text = "Tap a blue piece: just what a big blue target needs",
      .on = On::Group,
      .colour = kBlue,
      .mask = true,
      .needsArmed = true}},
    {20, 0, &C::Level20BeginStep1, "Level 20 Begin Step 1", 1, By::ShowOnMap,
     {.text = "Tick the colour cone to start with one on the board",
      .on = On::Object,
      .booster = BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER,
      .mask = true}},
    {23, 0, &C::Level23BeginStep1, "Level 23 Begin Step 1", 1, By::ShowOnMap,
     {.text = "Tick the bomb to start with one, right beside the toy mines",
      .on = On::Object,
      .booster = BOOSTER_TYPE::BEGIN_BOMB_BREAKER,
      .mask = true}},
    {25, 0, &C::Level25Step1, "Level 25 Step 1", 1, By::Show,
     {.text = "The oven swaps two pieces: tap it",
      .on = On::Object,
      .booster = BOOSTER_TYPE::OVEN_BREAKER,
      .mask = true}},
    {25, 1, &C::Level25Step2, "Level 25 Step 2", 2, By::BoosterButton,
     {.text = "Tap two pieces to swap them: bring a colour next to its rock candy",
      .on = On::Pieces,
      .piece = RockCandy,
      .mask = false,
      .secondArrow = true}},
    {31, 0, &C::Level31Step1, "Level 31 Step 1", 1, By::Show,
     {.text = "Rocket toys appear at the bottom and join groups of their own colour", .skip = "OK"}},
    {61, 0, &C::Level61Step1, "Level 61 Step 1", 1, By::Show,
     {.text = "Marshmallows break when a group next to them is cleared",
      .on = On::Pieces,
      .piece = Marshmallow,
      .skip = "OK"}},
    {76, 0, &C::Level76Step1, "Level 76 Step 1", 1, By::Show,
     {.text = "Waffles lie under the pieces: clear the piece on top to crack a layer",
      .on = On::Pieces,
      .piece = Waffled,
      .skip = "OK"}},
}};
// clang-format on

}  // namespace

// A view of the constant table, not a copy: the rows live as long as the program, so callers may
// keep the span or pointers into it.
std::span<const TutorialStep> TutorialSteps() { return kSteps; }

// All three keys must agree. (7, 1, BoosterButton) gives "Level 7 Step 2", while (7, 1, Show)
// gives null, so a step that waits for its booster's button can't be brought up by an ordinary
// show.
const TutorialStep* FindTutorialStep(int level, int before, StepShownBy by) {
    // The first match wins, so a second row with the same three keys would never be returned.
    for (const TutorialStep& row : kSteps)
        if (row.level == level && row.before == before && row.by == by) return &row;
    // An ordinary answer, not an error: most levels have no row, and callers such as NextButtonUp
    // test for null before using the result.
    return nullptr;
}

// A level whose steps are all shown on the map has none on its level screen.
bool IsLevelTutorialLevel(int level) {
    // One row shown some other way is enough, whatever its step number. Level 7 gives true; level
    // 10, whose single row is shown on the map, gives false, and so does level 8, which has no
    // row.
    return std::any_of(kSteps.begin(), kSteps.end(),
                       [level](const TutorialStep& row) { return row.level == level && row.by != By::ShowOnMap; });
}
