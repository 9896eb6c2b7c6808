// The level's course on the board: choosing and building the level, the target popup that opens
// play, the result of a finished level, its stars and rewards, and the encouragement banners.
#include <array>
#include <string>

#include "blast/BlastEffects.h"
#include "board/itemGrid.h"
#include "level/LevelError.h"
#include "level/StageLoader.h"
#include "map/Popup.h"
#include "map/PopupOpener.h"
#include "map/Transition.h"
#include "model/Configuration.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "progress/CoreData.h"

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

void itemGrid::Awake() {
    StageLoader* level = StageLoader::instance.get();
    if (!level) return CannotPlay("no level loader in the scene");
    if (level->preloaded) {
        level->preloaded = false;  // a driver loaded the level itself; next time load as usual
    } else {
        try {
            // A missing file changes nothing: without this the last level would be played again.
            level->Clear();
            level->row = level->column = 0;
            level->LoadLevel(level->Stage == 0);
        } catch (const LevelError& e) {
            return CannotPlay(e.what());
        }
    }
    if (level->row <= 0 || level->column <= 0) return CannotPlay("no such level");
    levelReady_ = true;
}

void itemGrid::CannotPlay(const std::string& why) {
    const int stage = StageLoader::instance ? StageLoader::instance->Stage : 0;
    Log::Error("Level " + std::to_string(stage) + " cannot be played: " + why);
    Transition::LoadLevel(mapScene, kFadeSeconds, kFadeColour);
}

void itemGrid::Start() {
    state = GAME_STATE::PREPARING_LEVEL;
    if (!levelReady_) return;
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

bool itemGrid::IsLevelCompleted() const {
    return target1Left == 0 && target2Left == 0 && target3Left == 0 && target4Left == 0;
}

void itemGrid::OpenWinPopup() {
    resultShown = Result::WON;
    if (winPopup) winPopup->OpenPopup();
    BlastEffects::Play(&SFXManager::PopupWinAudio);
}

void itemGrid::OpenLosePopup() {
    resultShown = Result::LOST;
    if (losePopup) losePopup->OpenPopup();
    BlastEffects::Play(&SFXManager::PopupLoseAudio);
}

// The bonus play comes later; until then the level goes on with the moves that are left.
Routine itemGrid::PreWinAutoPlay() { co_return; }

// A level is won on its targets alone: 0 stars still opens the next level.
void itemGrid::SaveLevelInfo() {
    const StageLoader* level = StageLoader::instance.get();
    if (!level) return;
    star = score < level->score_Star_1   ? 0
           : score < level->score_Star_2 ? 1
           : score < level->score_Star_3 ? 2
                                         : 3;
    CoreData* data = CoreData::instance.get();
    if (!data) return;
    data->SaveLevelStatistics(level->Stage, score, star);
    const int maxLevel = Config() ? Config()->maxLevel : 0;
    if (data->GetOpendedLevel() == level->Stage && level->Stage < maxLevel) data->SaveOpendedLevel(level->Stage + 1);
    const std::array<int, 4> bonus = {0, Config() ? Config()->bonus1Star : 0, Config() ? Config()->bonus2Star : 0,
                                      Config() ? Config()->bonus3Star : 0};
    if (bonus[static_cast<size_t>(star)] > 0) data->SavePlayerCoin(data->GetPlayerCoin() + bonus[static_cast<size_t>(star)]);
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
Routine itemGrid::InspiringPopup(Ref<PopupOpener> popupOpener, int encouraging) {
    static constexpr std::array<const char*, 3> kNames = {"AmazingPopup(Clone)", "ExcellentPopup(Clone)",
                                                          "GreatPopup(Clone)"};
    if (showingInspiringPopup)
        co_await NextFrame();
    else
        showingInspiringPopup = true;
    if (popupOpener) popupOpener->OpenPopup();
    co_await WaitSeconds(1.0);
    if (encouraging >= 0 && encouraging < static_cast<int>(kNames.size()))
        ClosePopup(kNames[static_cast<size_t>(encouraging)]);
    co_await WaitSeconds(1.0);
    showingInspiringPopup = false;
}
