// The level's course on the board: choosing and building the level, the target popup that opens
// play, the end-of-move decision on a settled board, the result of a finished level, its stars and
// rewards, and the encouragement banners.
#include <array>
#include <exception>
#include <string>

#include "blast/BlastEffects.h"
#include "board/itemGrid.h"
#include "level/PlayableLevel.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/Transition.h"

namespace {
constexpr Color kFadeColour{0, 0, 0, 1};
constexpr float kFadeSeconds = 1.0f;

// Banners close themselves by name; a banner that is already gone is skipped.
void ClosePopup(const char* name) {
    if (SceneObject* open = Find(name))
        if (auto* popup = open->GetComponent<Popup>()) popup->Close();
}

Configuration* Config() { return Configuration::instance.get(); }
}  // namespace

// ---- Creation ----

// A level that cannot be played is reported when play would begin, where the scene's wiring is done.
void itemGrid::Awake() {
    StageLoader* level = StageLoader::instance.get();
    if (!level) {
        cannotPlay_ = "no level loader in the scene";
        return;
    }
    // A level a driver loaded itself (a file) is played as loaded, a retry included.
    if (!level->preloaded) {
        try {
            // A missing file changes nothing: without this the last level would be played again.
            level->Clear();
            level->row = level->column = 0;
            level->LoadLevel(level->Stage == 0);
        } catch (const std::exception& e) {
            cannotPlay_ = e.what();
            return;
        }
    }
    if (level->row <= 0 || level->column <= 0)
        cannotPlay_ = "no such level";
    else if (auto problem = UnplayableReason(*level))
        cannotPlay_ = *problem;
}

void itemGrid::Start() {
    state = GAME_STATE::PREPARING_LEVEL;
    if (!cannotPlay_.empty()) return LeaveUnplayable();
    const StageLoader& level = *StageLoader::instance;
    moveLeft = level.moves;
    target1Left = level.target1Amount;
    target2Left = level.target2Amount;
    target3Left = level.target3Amount;
    target4Left = level.target4Amount;
    GenerateBoard();
    BeginBooster();
    StartRoutine(StartTargetPopup());
}

void itemGrid::LeaveUnplayable() {
    const int stage = StageLoader::instance ? StageLoader::instance->Stage : 0;
    Log::Error("Level " + std::to_string(stage) + " cannot be played: " + cannotPlay_);
    Transition::LoadLevel(mapScene, kFadeSeconds, kFadeColour);
}

// ---- The start sequence ----

void itemGrid::TargetPopup() { StartRoutine(StartTargetPopup()); }

Routine itemGrid::StartTargetPopup() {
    state = GAME_STATE::OPENING_POPUP;
    co_await WaitSeconds(0.5);
    BlastEffects::Play(&SFXManager::PopupTargetAudio);
    if (targetPopup) targetPopup->OpenPopup();
    co_await WaitSeconds(1.0);
    ClosePopup("Target(Clone)");
    co_await WaitSeconds(0.5);
    state = GAME_STATE::WAITING_USER_SWAP;
    if (TutorialActive())
        ShowTutorialStep();
    else
        CheckHint();
    if (Config() && Config()->beginFiveMoves) StartRoutine(Plus5MovesPopup());
}

Routine itemGrid::Plus5MovesPopup() {
    if (Config()) Config()->beginFiveMoves = false;
    if (plus5MovesPopup) plus5MovesPopup->OpenPopup();
    co_await WaitSeconds(1.0);
    ClosePopup("Plus5MovesPopup(Clone)");
}

// ---- The end of the level ----

// Only the last routine alive decides; in any state but waiting for the player it decides nothing.
// A routine that got here while a whole-board clear runs leaves the decision to the clear's cascade.
itemGrid::EndOfMove itemGrid::DecideEndOfMove() {
    if (matching >= 2 || wholeBoardClearsRunning > 0) return EndOfMove::AnotherRoutineDecides;
    if (state != GAME_STATE::WAITING_USER_SWAP) return EndOfMove::Decided;
    decisionsTaken += 1;
    const bool targetsMet = IsLevelCompleted();
    if (moveLeft >= 1 && !targetsMet) return EndOfMove::KeepIdleChain;
    if (moveLeft >= 1) {
        EndTutorialForResult();
        StartRoutine(PreWinAutoPlay());
    } else if (moveLeft == 0 && targetsMet) {
        SaveLevelInfo();
        state = GAME_STATE::OPENING_POPUP;
        OpenWinPopup();
    } else if (moveLeft == 0) {
        state = GAME_STATE::OPENING_POPUP;
        OpenLosePopup();
    }
    return EndOfMove::Decided;
}

// Nothing on the board can be paired, nor made to pair: the level is lost.
void itemGrid::EndOnDeadBoard() {
    state = GAME_STATE::OPENING_POPUP;
    lockSwap = false;
    OpenLosePopup();
}

bool itemGrid::IsLevelCompleted() const {
    return target1Left == 0 && target2Left == 0 && target3Left == 0 && target4Left == 0;
}

void itemGrid::OpenWinPopup() {
    EndTutorialForResult();
    resultShown = Result::WON;
    if (winPopup) winPopup->OpenPopup();
    BlastEffects::Play(&SFXManager::PopupWinAudio);
}

void itemGrid::OpenLosePopup() {
    EndTutorialForResult();
    resultShown = Result::LOST;
    if (losePopup) losePopup->OpenPopup();
    BlastEffects::Play(&SFXManager::PopupLoseAudio);
}

// A level is won on its targets alone: 0 stars still opens the next level.
void itemGrid::SaveLevelInfo() {
    const StageLoader* level = StageLoader::instance.get();
    if (!level) return;
    star = score < level->score_Star_1 ? 0 : score < level->score_Star_2 ? 1 : score < level->score_Star_3 ? 2 : 3;
    CoreData* data = CoreData::instance.get();
    const Configuration* config = Config();
    if (!data || !config) return;
    static constexpr std::array<int Configuration::*, 3> kBonus = {
        &Configuration::bonus1Star, &Configuration::bonus2Star, &Configuration::bonus3Star};
    // One write: a game ended half-way through a win keeps all of it or none.
    data->SaveTogether([&] {
        data->SaveLevelStatistics(level->Stage, score, star);
        if (data->GetOpendedLevel() == level->Stage && level->Stage < config->maxLevel)
            data->SaveOpendedLevel(level->Stage + 1);
        if (star >= 1)
            data->SavePlayerCoin(
                CoreData::CoinsPlus(data->GetPlayerCoin(), config->*kBonus[static_cast<size_t>(star - 1)]));
    });
}

// ---- Encouragement ----

void itemGrid::ShowInspiringPopup() {
    struct Banner {
        Ref<PopupOpener> itemGrid::*opener;
        void (SFXManager::*sound)();
    };
    static constexpr std::array<Banner, 3> kBanners{{{&itemGrid::amazingPopup, &SFXManager::amazingAudio},
                                                     {&itemGrid::excellentPopup, &SFXManager::exellentAudio},
                                                     {&itemGrid::greatPopup, &SFXManager::greatAudio}}};
    const int r = Random::Range(0, 3);
    const Banner& banner = kBanners[static_cast<size_t>(r)];
    StartRoutine(InspiringPopup(this->*banner.opener, r));
    BlastEffects::Play(banner.sound);
}

// One banner at a time: a second request waits a frame, then shows over the first.
// Its two waits are written down in `bannerPoint` (with two banners at once, the later one's).
Routine itemGrid::InspiringPopup(Ref<PopupOpener> popupOpener, int encouraging, WaitPoint from) {
    static constexpr std::array<const char*, 3> kNames = {"AmazingPopup(Clone)", "ExcellentPopup(Clone)",
                                                          "GreatPopup(Clone)"};
    auto wait = [&](int step) {
        bannerPoint = {{step, world().time() + 1.0}, popupOpener, encouraging};
        return WaitUntilTime(bannerPoint.due);
    };
    if (from.step == 0) {
        if (showingInspiringPopup)
            co_await NextFrame();
        else
            showingInspiringPopup = true;
        if (popupOpener) popupOpener->OpenPopup();
        co_await wait(1);
    } else {
        co_await WaitUntilTime(from.due);
    }
    if (from.step <= 1) {
        if (encouraging >= 0 && encouraging < static_cast<int>(kNames.size()))
            ClosePopup(kNames[static_cast<size_t>(encouraging)]);
        co_await wait(2);
    }
    bannerPoint = {};
    showingInspiringPopup = false;
}
