// The bonus play: a level whose targets are met with moves left turns those moves into line
// breakers, sets off every special piece on the board, and only then is won.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "blast/BlastEffects.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Canvas.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "play/BonusSpeedUp.h"
#include "play/UITop.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {
constexpr double kStarSeconds = 0.2;
constexpr Vec3 kStarArc{1, 1, 0};  // the bulge of the star's path, so it does not fly straight

// Decides when the clearing loop in PreWinAutoPlay ends, so every type accepted here must be one
// that Destroy takes off the board, or the loop would never finish.
bool IsSpecial(const Item& piece) {
    return piece.type == ITEM_TYPE::ITEM_COLORCONE || Item::IsColumnBreaker(piece.type) ||
           Item::IsRowBreaker(piece.type) || Item::IsBombBreaker(piece.type) || Item::IsXBreaker(piece.type);
}
}  // namespace

// Draws without repeats, since each pick leaves the candidates. With fewer cookies than asked for,
// all of them are returned in random order; zero or less gives an empty list.
std::vector<Item*> itemGrid::GetRandomItems(int number) {
    std::vector<Item*> candidates;
    for (Item* piece : GetListItems())
        if (piece && piece->IsCookie() && piece->node) candidates.push_back(piece);
    std::vector<Item*> chosen;
    while (static_cast<int>(chosen.size()) < number && !candidates.empty()) {
        const auto k = static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())));
        chosen.push_back(candidates[k]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return chosen;
}

// The pointers are plain and may dangle after the next blast, so the list is fetched again instead
// of being kept.
std::vector<Item*> itemGrid::GetAllSpecialItems() const {
    std::vector<Item*> specials;
    for (Item* piece : GetListItems())
        if (piece && IsSpecial(*piece)) specials.push_back(piece);
    return specials;
}

// Moved every frame rather than tweened, so the arc follows the exact timing of the flight.
Routine itemGrid::FlyStar(Ref<SceneObject> star, Vec3 from, Vec3 to) {
    const double t0 = world().time();
    while (world().time() < t0 + kStarSeconds) {
        const float f = std::clamp(static_cast<float>((world().time() - t0) / kStarSeconds), 0.0f, 1.0f);
        // The sine is 0 at both ends and 1 halfway, so after 0.1 seconds the star is at the
        // midpoint plus (1, 1, 0). If the star is gone, the routine still waits out the flight.
        if (star) star->SetPosition(Vec3::Lerp(from, to, f) + kStarArc * std::sin(std::numbers::pi_v<float> * f));
        co_await NextFrame();
    }
}

Routine itemGrid::PreWinAutoPlay() {
    // A tap from here to the win popup hurries the bonus play to the same end.
    Ref<SceneObject> hurry(world().CreateObject("BonusSpeedUp", gameObject));
    hurry->AddComponent<BonusSpeedUp>();
    HideHint();
    dropTime = 1;
    state = GAME_STATE::OPENING_POPUP;
    co_await WaitSeconds(0.5);

    if (completedPopup) completedPopup->OpenPopup();
    BlastEffects::Play(&SFXManager::PopupCompletedAudio);
    co_await WaitSeconds(1.0);
    if (SceneObject* open = Find("CompletedPopup(Clone)"))
        if (auto* popup = open->GetComponent<Popup>()) popup->Close();
    co_await WaitSeconds(0.5);

    state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
    // Held by reference: a piece taken meanwhile (a falling obstacle, a late blast) is skipped.
    std::vector<Ref<Item>> chosen;
    for (Item* piece : GetRandomItems(moveLeft)) chosen.emplace_back(piece);
    for (const Ref<Item>& piece : chosen) {
        if (!piece) continue;
        piece->SetRandomNextType();
        piece->nextSound = false;
        moveLeft -= 1;
        if (UITop) UITop->DecreaseMoves(true);
        const Vec3 from =
            UITop && UITop->movesText ? UiWorldPoint(UITop->movesText->gameObject) : gameObject->position();
        Ref<SceneObject> star(world().Instantiate(Configuration::StarGold(), from));
        co_await FlyStar(star, from, piece->gameObject->position());
        if (star) world().Destroy(star.get());
        if (piece) piece->Destroy(false);
        co_await WaitSeconds(0.1);
    }
    co_await WaitSeconds(0.5);

    while (!GetAllSpecialItems().empty()) {
        for (std::vector<Item*> specials = GetAllSpecialItems(); !specials.empty(); specials = GetAllSpecialItems()) {
            Item* picked = specials[static_cast<size_t>(Random::Range(0, static_cast<int>(specials.size())))];
            if (picked->type == ITEM_TYPE::ITEM_COLORCONE && StageLoader::instance)
                picked->DestroyItemsSameColor(StageLoader::instance->RandomColor());
            picked->Destroy(false);
            co_await Poll(&itemGrid::destroyingItems);
            Drop();
            co_await Poll(&itemGrid::droppingItems);
        }
        co_await DestroyMatches();
    }

    co_await Poll(&itemGrid::destroyingItems);
    co_await Poll(&itemGrid::droppingItems);
    co_await WaitSeconds(0.5);

    if (hurry) world().Destroy(hurry.get());
    world().stepsPerFrame = 1;  // the win popup's stars at their own pace
    state = GAME_STATE::OPENING_POPUP;
    SaveLevelInfo();
    OpenWinPopup();
}
