// While the player is idle: find a hint (a colour cone with a movable neighbour, two special pieces
// side by side, two neighbouring pieces of one colour), shake it after a delay, and search again.
// A board where nothing is found is dead: it slides off screen, is recoloured and slides back.
#include <algorithm>
#include <utility>

#include "blast/BlastEffects.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Camera.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "ui/ComfortSettings.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {

constexpr double kPollSeconds = 0.1;
constexpr double kBannerSeconds = 1.0;
constexpr double kAfterBannerSeconds = 0.5;
constexpr float kSlideSeconds = 0.5f;
constexpr float kShakeSeconds = 1.0f;
constexpr double kShakeCycleSeconds = 1.5;
constexpr float kStraightenSeconds = 0.2f;
const Vec3 kShakeAmount{0, 0, 50};
constexpr const char* kHintAnimation = "HintAnimation";
constexpr double kHintRestSeconds = 12;
constexpr double kRestingPollSeconds = 0.5;  // no more often than a resting screen looks again
constexpr const char* kNoMatchesBanner = "NoMatchesdPopup(Clone)";

bool HintsOn() { return Configuration::instance && Configuration::instance->showHint; }
double HintDelay() { return Configuration::instance ? Configuration::instance->hintDelay : 0.0; }

bool Movable(const Node* cell) { return cell && cell->item && cell->item->Movable(); }
bool MovableBreaker(const Node* cell) { return Movable(cell) && Item::IsBreaker(cell->item->type); }
bool MovableSpecial(const Node* cell) {
    return MovableBreaker(cell) || (Movable(cell) && cell->item->type == ITEM_TYPE::ITEM_COLORCONE);
}
constexpr int kPlainColours = 6;
bool Recolourable(const Item* piece) { return piece && piece->Movable() && piece->IsCookie(); }

bool Contains(const std::vector<Ref<Item>>& list, const Item* piece) {
    return std::any_of(list.begin(), list.end(), [piece](const Ref<Item>& r) { return r.get() == piece; });
}

bool LevelColour(int colour) {
    const StageLoader* level = StageLoader::instance.get();
    return level && std::find(level->usingColors.begin(), level->usingColors.end(), colour) != level->usingColors.end();
}

void Straighten(Item& piece) {
    piece.world().tweens().RotateTo(piece.gameObject, Vec3::zero(), {.time = kStraightenSeconds});
}

// The calm hint's way back to the piece's own size.
constexpr float kCalmSwell = 1.12f;
void Settle(Item& piece) {
    piece.world().tweens().ScaleTo(piece.gameObject, Vec3::one(),
                                   {.name = kHintAnimation, .time = kShakeSeconds / 2, .ease = Ease::EaseInOutSine});
}

void CloseBanner() {
    if (SceneObject* open = Find(kNoMatchesBanner))
        if (auto* popup = open->GetComponent<Popup>()) popup->Close();
}

// The width the camera shows, in world units: far enough to take the board off screen.
float VisibleWidth() {
    const Camera* camera = Camera::main.get();
    return camera ? 2.0f * camera->aspect() * camera->visibleHalfHeight() : 0.0f;
}

std::uint32_t NextShuffleDraw(std::uint32_t& state) {
    // xorshift32: small, and ours, so that the order replays on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

// ---- The search ----

void itemGrid::Hint() { CheckHint(); }

void itemGrid::CheckHint() { StartRoutine(CheckHintSteps()); }

// One search at a time. With hints off or no moves left the counter stays raised, which blocks
// later searches until the level flow resets it.
Routine itemGrid::CheckHintSteps(WaitPoint from) {
    if (from.step == 0) {
        checkHintCall += 1;
        if (checkHintCall > 1) {
            checkHintCall -= 1;
            co_return;
        }
        if (!HintsOn() || moveLeft <= 0) co_return;
        HideHint();
    } else {
        co_await WaitUntilTime(from.due);
    }
    // The state is looked at again once the tap has been resolved: that tap may have ended play
    // (the bonus play, a result popup), and a dead board reshuffled then would hand the board back
    // to the player in the middle of the level's end.
    while (state != GAME_STATE::WAITING_USER_SWAP || lockSwap) {
        hintSearchPoint = {1, world().time() + kPollSeconds};
        co_await WaitUntilTime(hintSearchPoint.due);
    }
    hintSearchPoint = {};

    if (GetHintByRainbowItem() || GetHintByBreaker() || GetHintByColor() || GetHintBySpecialItem()) {
        StartRoutine(ShowHint());
        checkHintCall -= 1;
        co_return;
    }
    if (!Find(kNoMatchesBanner)) co_await RegenerateDeadBoard();
    checkHintCall -= 1;
}

// A rainbow piece with any movable neighbour.
bool itemGrid::GetHintByRainbowItem() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const Node* cell = GetNode(r, c);
            if (!Movable(cell) || cell->item->type != ITEM_TYPE::ITEM_COLORCONE) continue;
            if (Movable(cell->LeftNeighbor()) || Movable(cell->RightNeighbor()) || Movable(cell->TopNeighbor()) ||
                Movable(cell->BottomNeighbor())) {
                hintItems.emplace_back(cell->item.get());
                return true;
            }
        }
    return false;
}

// Two movable breakers side by side: the neighbour first, then the breaker that was scanned.
bool itemGrid::GetHintByBreaker() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const Node* cell = GetNode(r, c);
            if (!MovableBreaker(cell)) continue;
            for (const Node* n :
                 {cell->LeftNeighbor(), cell->RightNeighbor(), cell->TopNeighbor(), cell->BottomNeighbor()}) {
                if (!MovableBreaker(n)) continue;
                hintItems.emplace_back(n->item.get());
                hintItems.emplace_back(cell->item.get());
                return true;
            }
        }
    return false;
}

// Colour by colour in a fresh order, column by column: the first movable piece that makes a pair
// of its colour with the piece below, above, right or left of it. The level's colours come first;
// a pair of a plain colour the level does not draw (placed in the file) is a move too.
bool itemGrid::GetHintByColor() {
    StageLoader* level = StageLoader::instance.get();
    if (!level) return false;
    std::vector<int> colours = Shuffle(level->usingColors);
    for (int colour = 1; colour <= kPlainColours; ++colour)
        if (!LevelColour(colour)) colours.push_back(colour);
    for (const int colour : colours)
        for (int k = 0; k < columns_; ++k)
            for (int r = 0; r < rows_; ++r) {
                if (!Movable(GetNode(r, k))) continue;
                const std::pair<Node*, Node*> pairs[] = {{GetNode(r, k), GetNode(r + 1, k)},
                                                         {GetNode(r - 1, k), GetNode(r, k)},
                                                         {GetNode(r, k), GetNode(r, k + 1)},
                                                         {GetNode(r, k), GetNode(r, k - 1)}};
                for (const auto& [first, second] : pairs) {
                    CheckHintNode(first, colour, true);
                    CheckHintNode(second, colour, true);
                    if (hintItems.size() == 2) return true;
                    hintItems.clear();
                }
            }
    return false;
}

// A special piece with no partner is a move of its own: a tap sets it off.
bool itemGrid::GetHintBySpecialItem() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            if (const Node* cell = GetNode(r, c); MovableSpecial(cell)) {
                hintItems.emplace_back(cell->item.get());
                return true;
            }
    return false;
}

void itemGrid::CheckHintNode(Node* node, int color, bool /*needMove*/) {
    Item* piece = node ? node->item.get() : nullptr;
    if (piece && piece->color == color && piece->Matchable()) hintItems.emplace_back(piece);
}

// Fisher–Yates with the board's own generator, seeded once from the shared one: the order changes
// on every search, yet how long the player idles never changes what the shared draws give.
std::vector<int>& itemGrid::Shuffle(std::vector<int>& list) {
    if (shuffleState_ == 0) shuffleState_ = Random::Next() | 1u;
    for (size_t n = list.size(); n >= 2; --n) {
        const auto k = static_cast<size_t>((std::uint64_t{NextShuffleDraw(shuffleState_)} * n) >> 32);
        std::swap(list[k], list[n - 1]);
    }
    return list;
}

// ---- The shake ----

namespace {
// The display's waits: the delay, for the board to take taps, for the player to touch again, the
// delay after that, and the shake.
enum ShowStep { kShowDelay = 1, kShowState, kShowLock, kShowRest, kShowRestDelay, kShowShake };
}  // namespace

// One display at a time; a display started while another waits stops at once, and the waiting one
// later shows whatever the search has found by then. Taken up from a copy, it goes on from the
// wait it stood in: the delays lead to the look at the state, the other waits look again.
Routine itemGrid::ShowHint(WaitPoint from) {
    auto wait = [this](int step, double seconds) {
        hintShowPoint = {step, world().time() + seconds};
        return WaitUntilTime(hintShowPoint.due);
    };
    if (from.step == 0) {
        showHintCall += 1;
        if (showHintCall > 1) {
            showHintCall -= 1;
            co_return;
        }
        if (!HintsOn()) co_return;
        co_await wait(kShowDelay, HintDelay());
    } else {
        co_await WaitUntilTime(from.due);
    }
    int at = kShowState;
    if (from.step == kShowLock || from.step == kShowRest || from.step == kShowShake) at = from.step;
    while (at != kShowShake) {
        if (at == kShowState) {
            if (state != GAME_STATE::WAITING_USER_SWAP) {
                co_await wait(kShowState, kPollSeconds);
                continue;
            }
            at = kShowLock;
        }
        if (at == kShowLock) {
            if (lockSwap) {
                co_await wait(kShowLock, kPollSeconds);
                continue;
            }
            if (!world().ambientResting(kHintRestSeconds)) break;
            at = kShowRest;
        }
        // Shown a few times to a player who has not touched the screen since, the hint waits for
        // the next touch, and the delay after it: an idle board comes to rest.
        if (world().ambientResting(kHintRestSeconds)) {
            co_await wait(kShowRest, kRestingPollSeconds);
            continue;
        }
        co_await wait(kShowRestDelay, HintDelay());
        at = kShowState;
    }
    if (at == kShowShake) {
        hintShowPoint = {};
        showHintCall -= 1;
        CheckHint();
        co_return;
    }

    for (Item* piece : GetListItems()) {
        if (!piece || Contains(hintItems, piece)) continue;
        world().tweens().Stop(piece->gameObject, kHintAnimation);
        piece->gameObject->localRotation = Vec3::zero();
    }
    const bool calm = ComfortSettings::ReducedMotion();
    for (const Ref<Item>& hinted : hintItems) {
        Item* piece = hinted.get();
        if (!piece) continue;
        if (calm) {
            // Less motion: the pieces swell a little and settle, once, instead of shaking.
            world().tweens().ScaleTo(piece->gameObject, Vec3{kCalmSwell, kCalmSwell, 1},
                                     {.name = kHintAnimation,
                                      .time = kShakeSeconds / 2,
                                      .ease = Ease::EaseInOutSine,
                                      .local = true,
                                      .onComplete = [item = Ref<Item>(piece)] {
                                          if (item) Settle(*item);
                                      }});
            continue;
        }
        world().tweens().ShakeRotation(piece->gameObject, kShakeAmount,
                                       {.name = kHintAnimation,
                                        .time = kShakeSeconds,
                                        .onComplete = [grid = Ref<itemGrid>(this), item = Ref<Item>(piece)] {
                                            if (grid) grid->OnCompleteShowHint({{"item", item}});
                                        }});
    }
    if (!hintItems.empty()) co_await wait(kShowShake, kShakeCycleSeconds);
    hintShowPoint = {};
    showHintCall -= 1;
    CheckHint();
}

void itemGrid::OnCompleteShowHint(const std::map<std::string, Ref<Item>>& args) {
    const auto found = args.find("item");
    if (found != args.end() && found->second) Straighten(*found->second);
}

void itemGrid::HideHint() {
    for (const Ref<Item>& hinted : hintItems) {
        Item* piece = hinted.get();
        if (!piece) continue;
        const bool swelling = ComfortSettings::ReducedMotion() && piece->gameObject->localScale.x > 1.0f;
        world().tweens().Stop(piece->gameObject, kHintAnimation);
        Straighten(*piece);
        if (swelling) piece->gameObject->localScale = Vec3::one();
    }
    hintItems.clear();
}

// ---- The dead board ----

// Banner, slide out, recolour until a pair exists, slide back, and a cascade routine that restarts
// the idle chain. A board that recolouring cannot pair gets a pair made by hand; one where no pair
// can be made at all (and that holds no special piece, or it would not be dead) ends the level as
// lost.
Routine itemGrid::RegenerateDeadBoard() {
    state = GAME_STATE::NO_MATCHES_REGENERATING;
    lockSwap = true;
    BlastEffects::Play(&SFXManager::PopupNoMatchesAudio);
    if (noMatchesPopup) noMatchesPopup->OpenPopup();
    co_await WaitSeconds(kBannerSeconds);
    CloseBanner();
    co_await WaitSeconds(kAfterBannerSeconds);
    SlideBoard(-VisibleWidth());
    co_await WaitSeconds(kSlideSeconds);

    int recolourings = 0;
    if (recolouringsBeforeForging > 0) {
        NoMoveRegenerate();
        recolourings = 1;
    }
    bool paired = true;
    while (!GetHintByColor()) {
        if (recolourings >= recolouringsBeforeForging) {
            paired = ForgePair() && GetHintByColor();
            break;
        }
        NoMoveRegenerate();
        recolourings += 1;
        co_await EndOfFrame();
    }

    SlideBoard(0.0f);
    co_await WaitSeconds(kSlideSeconds);
    if (!paired) {
        EndOnDeadBoard();
        co_return;
    }
    state = GAME_STATE::WAITING_USER_SWAP;
    FindMatches();
}

// Only movable plain pieces change; special pieces, obstacles, caged pieces and toys keep theirs.
void itemGrid::NoMoveRegenerate() {
    const StageLoader* level = StageLoader::instance.get();
    if (!level) return;
    for (Item* piece : GetListItems()) {
        if (!Recolourable(piece)) continue;
        const int colour = level->RandomColor();
        if (colour == 0) continue;  // a level without colours: nothing to draw from
        piece->color = colour;
        piece->ChangeSpriteAndType(colour);
    }
}

// The first movable plain piece, in cell order, with a neighbour (right, below, left, above) of
// one of the level's colours that joins groups takes that neighbour's colour; neighbours that are
// movable plain pieces are tried on the whole board before any other kind.
bool itemGrid::ForgePair() {
    for (const bool plainPartner : {true, false})
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) {
                const Node* cell = GetNode(r, c);
                Item* piece = cell ? cell->item.get() : nullptr;
                if (!Recolourable(piece)) continue;
                for (const Node* n :
                     {cell->RightNeighbor(), cell->BottomNeighbor(), cell->LeftNeighbor(), cell->TopNeighbor()}) {
                    const Item* partner = n ? n->item.get() : nullptr;
                    if (!partner || !partner->Matchable() || Recolourable(partner) != plainPartner ||
                        !LevelColour(partner->color))
                        continue;
                    piece->color = partner->color;
                    piece->ChangeSpriteAndType(partner->color);
                    return true;
                }
            }
    return false;
}

void itemGrid::SlideBoard(float x) {
    if (!Camera::main) return;
    const Vec3 at = gameObject->position();
    world().tweens().MoveTo(gameObject, {x, at.y, at.z}, {.time = kSlideSeconds, .ease = Ease::EaseOutBack});
}
