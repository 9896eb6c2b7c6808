// The comfort settings: set in the settings popup, kept with the preferences, put into effect at
// once and by every scene that starts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/Content.h"
#include "map/MapTestSupport.h"
#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/ParticlePool.h"
#include "platform/Prefs.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"
#include "ui/ComfortSettings.h"
#include "ui/VolumeSlider.h"

namespace {
class Comfort : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContent();
        world.SetInputSource(&input);
        ASSERT_TRUE(world.LoadSceneNow("Title"));
        world.RunFrames(2);
        TapOn(input, world.Find("SettingsButton"));
        world.RunFor(0.7);
        ASSERT_TRUE(world.Find("SettingsPopup(Clone)"));
    }
    void Press(const char* name, double settle = 0.3) {
        SceneObject* o = world.Find(name);
        ASSERT_NE(o, nullptr) << name;
        TapOn(input, o);
        world.RunFor(settle);
    }
    World world;
    ScriptedInput input;
};
}  // namespace

TEST_F(Comfort, FastSpeedRunsGameTimeFasterNowAndInTheNextScene) {
    EXPECT_EQ(world.timeScale, 1.0);
    Press("SpeedButton");
    EXPECT_TRUE(ComfortSettings::FastAnimations());
    EXPECT_EQ(world.timeScale, ComfortSettings::kFastTimeScale);
    // A second world shares the stored preferences but not the first one's timeScale, so a fast
    // scale here can only come from the scene applying the setting as it loads.
    World next;
    ASSERT_TRUE(next.LoadSceneNow("Title"));
    EXPECT_EQ(next.timeScale, ComfortSettings::kFastTimeScale) << "a new scene did not apply the stored speed";
    Press("SpeedButton");
    EXPECT_FALSE(ComfortSettings::FastAnimations());
    EXPECT_EQ(world.timeScale, 1.0);
}

// Bursts make particles only where something draws them.
class DrawsNothing : public Renderer {
    void Draw(World&) override {}
};

TEST_F(Comfort, LessMotionShowsFewerParticles) {
    Press("ReducedMotionButton");
    ASSERT_TRUE(ComfortSettings::ReducedMotion());
    DrawsNothing screen;
    world.SetRenderer(&screen);
    auto* holder = world.CreateObject("Burst");
    auto* burst = holder->AddComponent<ParticleBurst>();
    burst->count = 20;
    burst->Restart();
    int shown = 0;
    // Counts active children only, so particles that exist but are switched off do not pass as
    // shown. Of the 20 asked for, 7 remain, about a third.
    for (size_t k = 0; k < holder->childCount(); ++k) shown += holder->GetChild(k)->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 7);
    // The renderer is a local and the world outlives it, so the pointer is taken back before the
    // test returns.
    world.SetRenderer(nullptr);
}

TEST_F(Comfort, AVolumeSliderSetsItsLevelWhereItIsPressedAndTheLevelIsKept) {
    SceneObject* slider = world.Find("EffectsVolumeSlider");
    ASSERT_NE(slider, nullptr);
    // The left end of the track: silence; a quarter of the way along: a quarter.
    const Rect r = CanvasRectOf(slider);
    const Canvas* canvas = CanvasOf(slider);
    auto along = [&](float share) {
        return canvas->CanvasToScreen({r.x - r.width / 2 + share * r.width, r.y, 0}, 720, 1280);
    };
    input.Tap(along(0.02f));
    world.RunFrames(3);
    EXPECT_FLOAT_EQ(ComfortSettings::EffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioListener::effectsVolume, 0.0f);
    input.Tap(along(0.3f));
    world.RunFrames(3);
    EXPECT_NEAR(ComfortSettings::EffectsVolume(), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(AudioListener::musicVolume, 1.0f) << "the music's level moved with the effects'";
    auto* source = world.CreateObject("Source")->AddComponent<AudioSource>();
    EXPECT_NEAR(source->effectiveVolume(), 0.3f, 1e-4f);
    source->loop = true;
    EXPECT_NEAR(source->effectiveVolume(), 1.0f, 1e-4f);
    Prefs::Reload();  // kept on disk
    EXPECT_NEAR(ComfortSettings::EffectsVolume(), 0.3f, 1e-4f);
}

// Every row's name is drawn at one size from one left edge, and the level in per cent has the
// width of "100%" and stays on the card (it wrapped and ran past the card's edge).
TEST_F(Comfort, TheSettingsRowsShareOneLookAndEveryLabelFitsOnTheCard) {
    SceneObject* popup = world.Find("SettingsPopup(Clone)");
    const Rect card = CanvasRectOf(popup);
    std::vector<float> sizes, lefts;
    for (const char* row :
         {"SoundRow", "EffectsVolumeRow", "MusicRow", "MusicVolumeRow", "ReducedMotionRow", "SpeedRow"}) {
        SCOPED_TRACE(row);
        SceneObject* label = world.Find(row)->FindChild("Label");
        const Rect r = CanvasRectOf(label);
        sizes.push_back(label->GetComponent<Text>()->fontSize);
        lefts.push_back(r.x - r.width / 2);
    }
    for (size_t k = 1; k < sizes.size(); ++k) {
        EXPECT_EQ(sizes[k], sizes[0]);
        EXPECT_NEAR(lefts[k], lefts[0], 0.5f);
    }
    for (const char* row : {"EffectsVolumeRow", "MusicVolumeRow"}) {
        SCOPED_TRACE(row);
        SceneObject* percent = world.Find(row)->FindChild("Percent");
        const Rect r = CanvasRectOf(percent);
        // Bold digits are about 0.7 of the size wide: "100%" needs four of them.
        EXPECT_GE(r.width, 4 * 0.7f * percent->GetComponent<Text>()->fontSize);
        EXPECT_LE(r.x + r.width / 2, card.x + card.width / 2 - 20) << "inside the card's border";
    }
}
