/*
 * Runs the music prefab against the recorder and checks that the stored music switch sets its
 * volume rather than whether it plays, that fades move this volume over time, and that the effects
 * switch leaves it alone. Music() stores the switches before it instantiates the prefab and then
 * steps the world once, so a test starts with the object set up and the device told.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "audio/BackgroundMusic.h"
#include "audio/SoundButton.h"

namespace {
class BackgroundMusicTest : public AudioFixture {
protected:
    // The music object as the first scene makes it, with the switches as stored.
    BackgroundMusic* Music(int musicOn) {
        Switches(1, musicOn);
        SceneObject* obj = world.Instantiate("Prefabs/Audio/BGSoundFX");
        world.Step();
        return obj ? obj->GetComponent<BackgroundMusic>() : nullptr;
    }
};

TEST_F(BackgroundMusicTest, PlaysTheLoopingTrackAtTheStoredSwitchUnderTheNameTheButtonsLookFor) {
    for (int musicOn : {1, 0}) {
        // The object of the first pass is destroyed at the end of the loop body, so the second
        // pass also shows that Instance and Find move on to the new one.
        BackgroundMusic* music = Music(musicOn);
        ASSERT_TRUE(music);
        EXPECT_EQ(BackgroundMusic::Instance.get(), music) << "a later copy takes over";
        EXPECT_EQ(world.Find("BGSoundFX"), music->gameObject);
        ASSERT_TRUE(music->m_audioSource);
        EXPECT_TRUE(music->m_audioSource->ignoreListenerVolume);
        EXPECT_TRUE(music->m_audioSource->isPlaying());
        EXPECT_TRUE(audio->music.playing);
        EXPECT_EQ(audio->music.clip, Sounds::kMusic);
        // The switch becomes the volume: 1 gives 1.0 and 0 gives 0.0, with the track playing in
        // both cases.
        EXPECT_FLOAT_EQ(audio->music.volume, static_cast<float>(musicOn));
        world.Destroy(music->gameObject);
        world.Step();
        EXPECT_FALSE(audio->music.playing) << "the music goes with its object";
    }
}

TEST_F(BackgroundMusicTest, OnAFirstRunTheMusicIsOnEvenWhenMadeBeforeTheSettingsObject) {
    // Music() would store the switch first, so this test instantiates the prefab itself while the
    // key is still absent.
    ASSERT_FALSE(Prefs::HasKey("music_on"));
    SceneObject* obj = world.Instantiate("Prefabs/Audio/BGSoundFX");
    world.Step();
    ASSERT_TRUE(obj);
    EXPECT_FLOAT_EQ(obj->GetComponent<AudioSource>()->volume, 1.0f);
    EXPECT_FLOAT_EQ(audio->music.volume, 1.0f);
    // The default of -1 would come back if the key had not been written, so a 1 here proves it was
    // stored.
    EXPECT_EQ(Prefs::GetInt("music_on", -1), 1);
}

TEST_F(BackgroundMusicTest, FadesReachTheirEndInOneSecond) {
    BackgroundMusic* music = Music(1);
    ASSERT_TRUE(music);
    music->FadeOut();
    world.RunFor(0.5);
    // Halfway through the second the volume is near 0.5; the wide band leaves room for frame-sized
    // steps.
    EXPECT_GT(music->m_audioSource->volume, 0.3f);
    EXPECT_LT(music->m_audioSource->volume, 0.7f);
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(music->m_audioSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(audio->music.volume, 0.0f);

    music->FadeIn();
    world.RunFor(1.1);
    EXPECT_FLOAT_EQ(music->m_audioSource->volume, 1.0f);
    EXPECT_FLOAT_EQ(audio->music.volume, 1.0f);
}

TEST_F(BackgroundMusicTest, ANewerFadeTakesOverFromOneStillRunning) {
    BackgroundMusic* music = Music(1);
    ASSERT_TRUE(music);
    music->FadeOut();
    // The fade out still has about 0.6 s to go here. If it kept running beside the fade in, both
    // would write the volume; the 1.2 s wait outlasts either one.
    world.RunFor(0.4);
    music->FadeIn();
    world.RunFor(1.2);
    EXPECT_FLOAT_EQ(music->m_audioSource->volume, 1.0f);
}

TEST_F(BackgroundMusicTest, FadeInDoesNothingWhileMusicIsOff) {
    BackgroundMusic* music = Music(0);
    ASSERT_TRUE(music);
    music->FadeIn();
    world.RunFor(1.5);
    EXPECT_FLOAT_EQ(music->m_audioSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(audio->music.volume, 0.0f);
}

TEST_F(BackgroundMusicTest, SwitchingEffectsOffSilencesEffectsButNotTheMusic) {
    BackgroundMusic* music = Music(1);
    ASSERT_TRUE(music);
    SceneObject* button = world.CreateObject("SoundButton");
    auto* sound = button->AddComponent<SoundButton>();
    auto* effects = world.CreateObject("Effects")->AddComponent<AudioSource>();
    AudioClip ping("ping");
    ping.SetSamples({1000, -1000});

    sound->Toggle();
    world.RunFor(0.5);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    EXPECT_TRUE(audio->music.playing);
    EXPECT_FLOAT_EQ(audio->music.volume, 1.0f);
    effects->PlayOneShot(&ping);
    ASSERT_EQ(audio->shots.size(), 1u);
    // The shot still reaches the device, but at volume 0: the listener silences effects by scaling
    // them, not by dropping them.
    EXPECT_FLOAT_EQ(audio->shots[0].volume, 0.0f);
}
}  // namespace
