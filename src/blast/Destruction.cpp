// Every piece leaves the board the same way: a shrink animation; as it starts the piece hits
// what lies around it and performs its explosion; as it ends the piece is scored and removed and
// its cell receives the piece's pending kind (or, for a toy mine, the mine with one layer less).
#include <array>

#include "blast/BlastEffects.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "model/PieceKinds.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

using Accessor = std::string (*)();
using C = Configuration;
using Colours = std::array<Accessor, 6>;  // by colour 1..6

// The tables hold functions instead of strings, so an effect's name is fetched only when the
// effect is spawned. Entry 0 belongs to colour 1, hence the colour - 1 at each lookup.
constexpr Colours kBombExplosion = {&C::BreakerExplosion1, &C::BreakerExplosion2, &C::BreakerExplosion3,
                                    &C::BreakerExplosion4, &C::BreakerExplosion5, &C::BreakerExplosion6};
constexpr Colours kLineFlash = {&C::ColRowBreaker1, &C::ColRowBreaker2, &C::ColRowBreaker3,
                                &C::ColRowBreaker4, &C::ColRowBreaker5, &C::ColRowBreaker6};
constexpr Colours kStripe = {&C::ColumnBreakerAnimation1, &C::ColumnBreakerAnimation2, &C::ColumnBreakerAnimation3,
                             &C::ColumnBreakerAnimation4, &C::ColumnBreakerAnimation5, &C::ColumnBreakerAnimation6};
constexpr Colours kBigStripe = {&C::BigColumnBreakerAnimation1, &C::BigColumnBreakerAnimation2,
                                &C::BigColumnBreakerAnimation3, &C::BigColumnBreakerAnimation4,
                                &C::BigColumnBreakerAnimation5, &C::BigColumnBreakerAnimation6};

constexpr float kFrontZ = -12.0f;

// The colour of an explosion's visuals: each explosion dresses only the kinds it is made for.
int VisualColour(bool dressed, ITEM_TYPE type) { return dressed ? Item::ColorOfKind(type) : 0; }

// Colour 0, which VisualColour gives for a kind the explosion does not dress, draws nothing. The
// range test also keeps the index within the six entries: colour 6 reads index 5.
void SpawnAt(const Colours& effect, int colour, const Item& piece) {
    if (colour >= 1 && colour <= 6) BlastEffects::Spawn(effect[colour - 1](), piece.gameObject->position());
}

// The stripe art is that of a column, so 0 degrees serves a column, 90 a row, and 45 and -45 the
// two diagonals.
void StripeAt(const Colours& stripe, int colour, const Item& piece, float degrees) {
    if (colour >= 1 && colour <= 6) BlastEffects::Stripe(stripe[colour - 1](), piece.gameObject->position(), degrees);
}

// Without a configuration the time is 0, for the shrink as well as for the wait in
// ResetDestroying.
float DestroyTime() { return Configuration::instance ? Configuration::instance->destroyTime : 0.0f; }

// Breakers in the area explode in turn on later frames; a colour cone there first sets off the
// colour clear of a random colour of the level, but only when the hit destroys it: a caged cone
// only loses its cage, and a cone already going has started its clear.
void ClearArea(Item& exploding, const std::vector<Item*>& area) {
    for (Item* piece : area) {
        if (!piece) continue;
        // Must be worked out before Destroy below, which sets `destroying` on the cone and would
        // make this test fail each time.
        const bool coneGoes =
            piece->type == ITEM_TYPE::ITEM_COLORCONE && !piece->destroying && !(piece->node && piece->node->cage);
        if (coneGoes && StageLoader::instance) exploding.DestroyItemsSameColor(StageLoader::instance->RandomColor());
        // An area can hold the exploding piece itself, as ItemAround includes the centre cell.
        // When the explosion came through Destroy, that piece is already marked `destroying` and
        // the call returns at once. Passing false also spares collectibles.
        piece->Destroy(false);
    }
}

// The routine of each explosion a piece kind names.
using Explode = void (Item::*)();
// A kind of explosion without a case here ends in nullptr, and OnStartDestroy then lets the piece
// go without an explosion of its own.
Explode ExplosionRoutine(Explosion explosion) {
    using E = Explosion;
    switch (explosion) {
        case E::Cookie:
            return &Item::CookieExplosion;
        case E::BombBreaker:
            return &Item::BombBreakerExplosion;
        case E::XBreaker:
            return &Item::XBreakerExplosion;
        case E::ColumnBreaker:
            return &Item::ColumnBreakerExplosion;
        case E::RowBreaker:
            return &Item::RowBreakerExplosion;
        case E::Rainbow:
            return &Item::RainbowExplosion;
        case E::Marshmallow:
            return &Item::MarshmallowExplosion;
        case E::Gingerbread:
            return &Item::GingerbreadExplosion;
        case E::Chocolate:
            return &Item::ChocolateExplosion;
        case E::RockCandy:
            return &Item::RockCandyExplosion;
        case E::Collectible:
            return &Item::CollectibleExplosion;
        case E::None:
            break;
    }
    return nullptr;
}

// The mine with a single layer is left out on purpose of the sequence: it has nothing to step down
// to, so its cell is emptied like that of other pieces.
bool IsMineThatStepsDown(ITEM_TYPE type) {
    return type == ITEM_TYPE::MINE_2_LAYER || type == ITEM_TYPE::MINE_3_LAYER || type == ITEM_TYPE::MINE_4_LAYER;
}

}  // namespace

// ---- The destruction sequence ----

void Item::Destroy(bool forced) {
    // Returns before the flag is set, so a collectible spared by an ordinary hit can still be
    // destroyed later by a forced call.
    if (IsCollectible() && !forced) return;
    if (destroying) return;
    // Set ahead of the cage test, so overlapping hits of one blast break a cage once and do not
    // reach the piece behind it. The flag stays up until ResetDestroying lowers it.
    destroying = true;
    // A cage takes the hit instead of its piece.
    if (node && node->cage) {
        node->CageExplode();
        return;
    }
    itemGrid* grid = board.get();
    // Counted only after the cage branch, because a caged piece starts no animation and so would
    // not reach the matching decrement in OnCompleteDestroy.
    if (grid) grid->destroyingItems += 1;
    // Its start and end come on later frames: callers may still set `effect` and `next` now.
    world().tweens().ScaleTo(gameObject, Vec3::zero(),
                             {.time = DestroyTime(),
                              .ease = Ease::Linear,
                              .onStart =
                                  [self = Ref<Item>(this)] {
                                      if (self) self->OnStartDestroy();
                                  },
                              .onComplete =
                                  [self = Ref<Item>(this)] {
                                      if (self) self->OnCompleteDestroy();
                                  }});
}

void Item::OnStartDestroy() {
    if (node) node->WaffleExplode();
    // Comes before the switch, so neighbours are hit whatever the effect is, even for NONE.
    if (itemGrid* grid = board.get()) {
        grid->CollectItem(this);
        grid->DestroyNeighborItems(this);
    }
    // Apart from NORMAL each case returns, so an effect set by a caller replaces the explosion of
    // the piece's kind instead of adding to it. A plain piece given COLUMN_EFFECT clears its
    // column, but shows no stripe because its kind is not a column breaker.
    switch (effect) {
        case BREAKER_EFFECT::NORMAL:
            break;
        case BREAKER_EFFECT::BIG_ROW_BREAKER:
            BigRowBreakerExplosion();
            return;
        case BREAKER_EFFECT::BIG_COLUMN_BREAKER:
            BigColumnBreakerExplosion();
            return;
        case BREAKER_EFFECT::CROSS:
            CrossBreakerExplosion();
            return;
        case BREAKER_EFFECT::CROSS_X_BREAKER:
            CrossXBreakerExplosion();
            return;
        case BREAKER_EFFECT::BOMB_X_BREAKER:
            BombXBreakerExplosion();
            return;
        case BREAKER_EFFECT::COLUMN_EFFECT:
            ColumnBreakerExplosion();
            return;
        case BREAKER_EFFECT::ROW_EFFECT:
            RowBreakerExplosion();
            return;
        // No explosion at all; the shrink goes on and the piece is still scored and removed at its
        // end.
        case BREAKER_EFFECT::NONE:
            return;
    }
    // Its own explosion, by kind.
    if (const PieceKind* kind = FindPieceKind(type))
        if (void(Item::*explode)() = ExplosionRoutine(kind->explosion)) (this->*explode)();
}

void Item::OnCompleteDestroy() {
    itemGrid* grid = board.get();
    if (grid) {
        const Configuration* config = Configuration::instance.get();
        const int points = !config                                           ? 0
                           : grid->state == GAME_STATE::PRE_WIN_AUTO_PLAYING ? config->finishedScoreItem
                                                                             : config->scoreItem;
        // `dropTime` multiplies the points: at 3, a piece worth 10 adds 30. itemGrid::Drop sets it
        // back to 0, and a piece that ends while it is 0 adds nothing.
        grid->score += grid->dropTime * points;
        grid->TopBarUpdateScore();
    }

    // A pending kind takes precedence over a mine's step down, since the mine is looked at only
    // when `next` is NONE. The first three branches differ just in the sound, which `nextSound`
    // can mute.
    if (Node* cell = node.get()) {
        if (IsBombBreaker(next) || IsXBreaker(next)) {
            if (nextSound) BlastEffects::Play(&SFXManager::BombBreakerAudio);
            cell->GenerateItem(next);
        } else if (IsColumnBreaker(next) || IsRowBreaker(next)) {
            if (nextSound) BlastEffects::Play(&SFXManager::ColRowBreakerAudio);
            cell->GenerateItem(next);
        } else if (next == ITEM_TYPE::ITEM_COLORCONE) {
            if (nextSound) BlastEffects::Play(&SFXManager::RainbowAudio);
            cell->GenerateItem(next);
        } else if (next != ITEM_TYPE::NONE) {
            cell->GenerateItem(next);
        } else if (IsMineThatStepsDown(type)) {
            // Relies on the mine kinds being consecutive ITEM_TYPE values in order of layers:
            // MINE_4_LAYER minus 1 has to be MINE_3_LAYER. Inserting a kind between them would
            // break the step.
            cell->GenerateItem(static_cast<ITEM_TYPE>(ToInt(type) - 1));  // one layer less, in place
        } else if (cell->item == this) {
            // Gravity treats a cell as free only when `item` is null. The comparison with `this`
            // leaves alone a different piece that the cell may hold by now.
            cell->item = nullptr;
        }
    }

    if (!destroying) return;
    if (grid) {
        grid->destroyingItems -= 1;
        // Destroyed while falling: the fall will never report its end.
        if (dropping) grid->droppingItems -= 1;
    }
    // Should the fall's end still be reported, OnCompleteDrop sees the lowered flag and returns,
    // so `droppingItems` is not reduced a second time.
    dropping = false;
    world().Destroy(gameObject);
}

// A piece whose cage broke may be destroyed again once the hit has passed.
Routine Item::ResetDestroying() {
    // Waits as long as a shrink lasts; hits that arrive meanwhile are dropped by the `destroying`
    // test in Destroy.
    co_await WaitSeconds(DestroyTime());
    destroying = false;
}

// ---- Explosions: sound, then the cells, then the visuals ----

void Item::CookieExplosion() {
    BlastEffects::Play(&SFXManager::CookieCrushAudio);
    BlastEffects::SpawnColourExplosion(VisualColour(IsCookie(), type), gameObject->position());
}

void Item::BombBreakerExplosion() {
    BlastEffects::Play(&SFXManager::BombExplodeAudio);
    BombBreakerDestroy();
    const int colour = VisualColour(IsBombBreaker(type), type);
    // Sound and clearing are already done here, so a piece of another kind loses only the flash.
    if (colour < 1 || colour > 6) return;
    const Vec3 at = gameObject->position();
    if (SceneObject* flash = BlastEffects::Spawn(kBombExplosion[colour - 1](), at))
        flash->SetPosition({at.x, at.y, kFrontZ});
}

void Item::XBreakerExplosion() {
    BlastEffects::Play(&SFXManager::ColRowBreakerExplodeAudio);
    XBreakerDestroy();
    // Tests GetCookie and not IsXBreaker because the combined explosions below also come through
    // here with pieces of other kinds; those that have a matching cookie get the diagonal stripes
    // too.
    const int colour = VisualColour(GetCookie(type) != ITEM_TYPE::NONE, type);
    SpawnAt(kLineFlash, colour, *this);
    StripeAt(kStripe, colour, *this, 45.0f);
    StripeAt(kStripe, colour, *this, -45.0f);
}

void Item::ColumnBreakerExplosion() {
    BlastEffects::Play(&SFXManager::ColRowBreakerExplodeAudio);
    ColumnDestroy(-1);
    const int colour = VisualColour(IsColumnBreaker(type), type);
    SpawnAt(kLineFlash, colour, *this);
    StripeAt(kStripe, colour, *this, 0.0f);
}

void Item::RowBreakerExplosion() {
    BlastEffects::Play(&SFXManager::ColRowBreakerExplodeAudio);
    RowDestroy(-1);
    const int colour = VisualColour(IsRowBreaker(type), type);
    SpawnAt(kLineFlash, colour, *this);
    StripeAt(kStripe, colour, *this, 90.0f);
}

// At the left edge j - 1 is -1, which means the piece's own column: that one is cleared twice.
void Item::BigColumnBreakerExplosion() {
    BlastEffects::Play(&SFXManager::ColRowBreakerExplodeAudio);
    if (node) {
        // For j = 4 this clears columns 3, 4 and 5. For j = 0 the second pass over column 0
        // changes nothing, as its pieces are already marked `destroying`. Past the right edge
        // ColumnItems finds no cells.
        const int j = node->j;
        ColumnDestroy(j - 1);
        ColumnDestroy(j);
        ColumnDestroy(j + 1);
    }
    const int colour = VisualColour(IsColumnBreaker(type), type);
    SpawnAt(kLineFlash, colour, *this);
    StripeAt(kBigStripe, colour, *this, 0.0f);
}

void Item::BigRowBreakerExplosion() {
    BlastEffects::Play(&SFXManager::ColRowBreakerExplodeAudio);
    if (node) {
        // The top row behaves like the left edge above: for i = 0 the first call passes -1, which
        // RowDestroy reads as the own row, so rows 0, 0 and 1 are cleared.
        const int i = node->i;
        RowDestroy(i - 1);
        RowDestroy(i);
        RowDestroy(i + 1);
    }
    const int colour = VisualColour(IsRowBreaker(type), type);
    SpawnAt(kLineFlash, colour, *this);
    StripeAt(kBigStripe, colour, *this, 90.0f);
}

void Item::CrossBreakerExplosion() {
    BlastEffects::Play(&SFXManager::ColRowBreakerExplodeAudio);
    ColumnDestroy(-1);
    RowDestroy(-1);
    const int colour = VisualColour(IsCookie(), type);
    SpawnAt(kLineFlash, colour, *this);
    StripeAt(kStripe, colour, *this, 0.0f);
    StripeAt(kStripe, colour, *this, 90.0f);
}

// Clears no cells itself; for a cone hit by a blast, ClearArea has already begun the colour clear.
void Item::RainbowExplosion() {
    BlastEffects::Play(&SFXManager::RainbowExplodeAudio);
    BlastEffects::Spawn(Configuration::RainbowExplosion(), gameObject->position());
}

void Item::BombXBreakerExplosion() {
    // The two areas overlap in the four diagonal neighbours. Those hit by the bomb are already
    // marked `destroying`, so the second pass does not restart them.
    BombBreakerExplosion();
    XBreakerExplosion();
}

void Item::CrossXBreakerExplosion() {
    CrossBreakerExplosion();
    XBreakerExplosion();
}

void Item::col_BreakerExplosion() { ColumnBreakerExplosion(); }
void Item::row_BreakerExplosion() { RowBreakerExplosion(); }

void Item::CollectibleExplosion() { BlastEffects::Play(&SFXManager::CollectibleExplodeAudio); }

// ---- The cells an explosion clears ----

void Item::BombBreakerDestroy() {
    // A piece without a board or cell clears nothing, though its explosion still sounds.
    if (board && node) ClearArea(*this, board->ItemAround(node.get()));
}

void Item::XBreakerDestroy() {
    if (board && node) ClearArea(*this, board->XCrossItems(node.get()));
}

// -1 stands for the piece's own column, so a caller that computes a column must expect -1 to have
// this meaning.
void Item::ColumnDestroy(int col) {
    if (!board || !node) return;
    ClearArea(*this, board->ColumnItems(col == -1 ? node->j : col));
}

void Item::RowDestroy(int row) {
    if (!board || !node) return;
    ClearArea(*this, board->RowItems(row == -1 ? node->i : row));
}

// ---- Areas on the board; a cell outside the board is skipped ----

std::vector<Item*> itemGrid::ItemAround(Node* node) const {
    // Empty cells contribute null entries, which ClearArea skips. In the corner at row 0, column
    // 0, four of the nine cells remain.
    std::vector<Item*> area;
    if (!node) return area;
    for (int r = node->i - 1; r <= node->i + 1; ++r)
        for (int c = node->j - 1; c <= node->j + 1; ++c)
            if (const Node* cell = GetNode(r, c)) area.push_back(cell->item.get());
    return area;
}

std::vector<Item*> itemGrid::XCrossItems(Node* node) const {
    std::vector<Item*> area;
    if (!node) return area;
    auto add = [&](int r, int c) {
        if (const Node* cell = GetNode(r, c); cell && cell->item) area.push_back(cell->item.get());
    };
    // Each row lies d rows from the centre and gives the cells d columns to either side. From row
    // 2, column 3, row 0 has d = 2 and gives columns 1 and 5.
    for (int r = 0; r < rows_; ++r) {
        const int d = r < node->i ? node->i - r : r - node->i;
        // With d = 0 both sides are the centre cell, which would otherwise be listed twice.
        if (d == 0) {
            add(r, node->j);
            continue;
        }
        add(r, node->j - d);
        add(r, node->j + d);
    }
    return area;
}

// Runs from top to bottom and may contain nulls for empty cells; a column outside the board gives
// an empty list.
std::vector<Item*> itemGrid::ColumnItems(int column) const {
    std::vector<Item*> line;
    for (int r = 0; r < rows_; ++r)
        if (const Node* cell = GetNode(r, column)) line.push_back(cell->item.get());
    return line;
}

std::vector<Item*> itemGrid::RowItems(int row) const {
    std::vector<Item*> line;
    for (int c = 0; c < columns_; ++c)
        if (const Node* cell = GetNode(row, c)) line.push_back(cell->item.get());
    return line;
}
