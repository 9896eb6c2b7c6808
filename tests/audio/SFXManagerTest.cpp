/*
 * Drives SFXManager's play methods from two tables and counts the shots that reach the recorder. A
 * guarded effect has a flag that blocks repeats until the delay has run out, while a plain one
 * plays on every call. Manager() stores both switches as on before it instantiates the prefab,
 * since an effect sounds only while sound_on is stored as 1. The last tests cover that switch and
 * the single instance that outlives a scene change.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "AudioFixture.h"
#include "audio/SFXManager.h"

namespace {
// Pointers to the method and to its flag let one test body run for every row; the clip is the name
// the recorder is expected to report.
struct GuardedEffect {
    const char* operation;
    void (SFXManager::*play)();
    bool SFXManager::*flag;
    const char* clip;
};
// The method name yields both the text and the member pointer, so a test's name cannot drift from
// what it calls. GUARDED(DropAudio, playingDrop, "drop") becomes { "DropAudio",
// &SFXManager::DropAudio, &SFXManager::playingDrop, "drop" }.
#define GUARDED(op, flag, clip) \
    GuardedEffect { #op, &SFXManager::op, &SFXManager::flag, clip }
const GuardedEffect kGuarded[] = {
    GUARDED(CookieCrushAudio, playingCookieCrush, "itemCrush"),
    GUARDED(BombBreakerAudio, playingBomb, "bomb"),
    GUARDED(BombExplodeAudio, playingBombExplode, "bombExplode"),
    GUARDED(ColRowBreakerAudio, playingColRowBreaker, "colRowBreaker"),
    GUARDED(ColRowBreakerExplodeAudio, playingColRowBreakerExplode, "colRowBreakerExplode"),
    GUARDED(RainbowAudio, playingRainbow, "rainbow"),
    GUARDED(RainbowExplodeAudio, playingRainbowExplode, "rainbowExplode"),
    GUARDED(DropAudio, playingDrop, "drop"),
    GUARDED(WaffleExplodeAudio, playingWaffleExplode, "waffleExplode"),
    GUARDED(CageExplodeAudio, playingCageExplode, "cageExplode"),
    GUARDED(MarshmallowExplodeAudio, playingMarshmallowExplode, "marshmallowExplode"),
    GUARDED(ChocolateExplodeAudio, playingChocolateExplode, "chocolateExplode"),
    GUARDED(RockCandyExplodeAudio, playingRockCandyExplode, "rockCandyExplode"),
};
#undef GUARDED

struct PlainEffect {
    const char* operation;
    void (SFXManager::*play)();
    const char* clip;
};
#define PLAIN(op, clip) \
    PlainEffect { #op, &SFXManager::op, clip }
// A clip may appear in only one row, because the test expects exactly two shots of it after two
// calls.
const PlainEffect kPlain[] = {
    PLAIN(SwapAudio, "tap"),
    PLAIN(SwapBackAudio, "tapBck"),
    PLAIN(CollectTargetAudio, "collectTarget"),
    PLAIN(GingerbreadAudio, "gingerbread"),
    PLAIN(GingerbreadExplodeAudio, "gingerbreadExplode"),
    PLAIN(CollectibleExplodeAudio, "collectibleExplode"),
    PLAIN(PopupTargetAudio, "Target"),
    PLAIN(PopupCompletedAudio, "completed"),
    PLAIN(PopupWinAudio, "Win"),
    PLAIN(PopupLoseAudio, "Lose"),
    PLAIN(PopupNoMatchesAudio, "NoMatch"),
    PLAIN(PopupLevelSkippedAudio, "UIPopupLevelSkipped"),
    PLAIN(CoinAddAudio, "coinAdd"),
    PLAIN(CoinPayAudio, "coinPay"),
    PLAIN(ButtonClickAudio, "Click"),
    PLAIN(SingleBoosterAudio, "singleBooster"),
    PLAIN(RowBoosterAudio, "rowBooster"),
    PLAIN(ColumnBoosterAudio, "columnBooster"),
    PLAIN(RainbowBoosterAudio, "rainbowBooster"),
    PLAIN(OvenBoosterAudio, "ovenBooster"),
    PLAIN(amazingAudio, "amazing"),
    PLAIN(exellentAudio, "exellent"),
    PLAIN(greatAudio, "great"),
    PLAIN(Star1Audio, "star1"),
    PLAIN(Star2Audio, "star2"),
    PLAIN(Star3Audio, "star3"),
};
#undef PLAIN

class SFXManagerTest : public AudioFixture {
protected:
    // Returns null when the prefab or its component cannot be had, so callers assert on the result
    // before using it.
    SFXManager* Manager() {
        Switches(1, 1);
        SceneObject* obj = world.Instantiate("Prefabs/Audio/SFXManager");
        return obj ? obj->GetComponent<SFXManager>() : nullptr;
    }
};

class SFXManagerGuardTest : public SFXManagerTest, public ::testing::WithParamInterface<GuardedEffect> {};

TEST_P(SFXManagerGuardTest, PlaysOncePerDelayAndDropsRequestsInBetween) {
    const GuardedEffect& e = GetParam();
    SFXManager* sfx = Manager();
    ASSERT_TRUE(sfx);
    // The waits below are chosen for this delay: 0.1 s falls inside it and 0.1 + 0.25 = 0.35 s
    // falls after it.
    ASSERT_FLOAT_EQ(sfx->delay, 0.3f);

    for (int i = 0; i < 20; ++i) (sfx->*e.play)();  // twenty pieces in one frame
    ASSERT_EQ(audio->shots.size(), 1u);
    EXPECT_EQ(audio->shots[0].clip, e.clip);
    EXPECT_TRUE(sfx->*e.flag);

    world.RunFor(0.1);
    (sfx->*e.play)();
    EXPECT_EQ(audio->shots.size(), 1u) << "dropped, not queued";

    world.RunFor(0.25);  // 0.35 s after the first
    // The request dropped at 0.1 s must not restart the guard; if it did, the flag would hold
    // until 0.4 s and still be set here.
    EXPECT_FALSE(sfx->*e.flag);
    (sfx->*e.play)();
    EXPECT_EQ(audio->Count(e.clip), 2);

    // Longer than the delay begun by the second shot, so a request held back for later would have
    // come out by now.
    world.RunFor(0.5);
    EXPECT_EQ(audio->shots.size(), 2u) << "nothing was queued for later";
}

// The method name becomes the test's suffix; it has to be unique and made of letters, digits or
// underscores, which a C++ identifier like these satisfies.
INSTANTIATE_TEST_SUITE_P(SFXManager, SFXManagerGuardTest, ::testing::ValuesIn(kGuarded),
                         [](const auto& info) { return std::string(info.param.operation); });

TEST_F(SFXManagerTest, UnguardedEffectsPlayTheirClipEveryTime) {
    SFXManager* sfx = Manager();
    ASSERT_TRUE(sfx);
    for (const PlainEffect& e : kPlain) {
        (sfx->*e.play)();
        (sfx->*e.play)();
        // No time passes between the two calls, so a guard on any of these effects would leave the
        // count at 1.
        EXPECT_EQ(audio->Count(e.clip), 2) << e.operation;
    }
    EXPECT_EQ(audio->shots.size(), 2 * std::size(kPlain));
}

TEST_F(SFXManagerTest, WithEffectsOffNothingPlaysYetAGuardStillHoldsForItsDelay) {
    SFXManager* sfx = Manager();
    ASSERT_TRUE(sfx);
    Prefs::SetInt("sound_on", 0);
    sfx->CookieCrushAudio();
    sfx->ButtonClickAudio();
    sfx->PlaySingleSound(sfx->Win);
    EXPECT_TRUE(audio->shots.empty());
    // The guard is taken even though the switch kept the effect silent, so a muted request uses up
    // the delay like a heard one.
    EXPECT_TRUE(sfx->playingCookieCrush);

    world.RunFor(0.1);
    Prefs::SetInt("sound_on", 1);
    sfx->CookieCrushAudio();
    EXPECT_TRUE(audio->shots.empty()) << "still blocked by the request made while off";

    // This makes 0.35 s since the muted request, past the 0.3 s delay, so the guard has let go.
    world.RunFor(0.25);
    sfx->CookieCrushAudio();
    EXPECT_EQ(audio->Count("itemCrush"), 1);
}

TEST_F(SFXManagerTest, OnlyTheValueOneSwitchesEffectsOn) {
    SFXManager* sfx = Manager();
    ASSERT_TRUE(sfx);
    // 2 and -1 are here because a plain test for non-zero would let them through.
    for (int stored : {0, 2, -1}) {
        Prefs::SetInt("sound_on", stored);
        sfx->ButtonClickAudio();
    }
    Prefs::DeleteKey("sound_on");
    sfx->ButtonClickAudio();
    EXPECT_TRUE(audio->shots.empty());
}

TEST_F(SFXManagerTest, TheFirstManagerStaysAndLaterCopiesRemoveThemselves) {
    SFXManager* first = Manager();
    ASSERT_TRUE(world.Instantiate("Prefabs/Audio/SFXManager"));
    world.Step();
    EXPECT_EQ(SFXManager::instance.get(), first);
    EXPECT_EQ(world.roots().size(), 1u) << "the copy removed itself";

    // The next scene is empty, so a manager found after loading it can only be the one carried
    // over.
    World::RegisterScene("audio-next", [](World&) {});
    world.LoadScene("audio-next");
    world.Step();
    ASSERT_TRUE(SFXManager::instance);
    SFXManager::instance->ButtonClickAudio();
    EXPECT_EQ(audio->Count("Click"), 1) << "the manager survives a scene change";
}
}  // namespace
