/*
 * Checks how an AudioSource drives the installed sound device: a looping source shows up as the
 * recorder's music, while PlayOneShot adds entries to its shots. The tests play small clips filled
 * by hand and read the recorder, stepping the world first where the device has to catch up.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"

namespace {
class AudioSourceTest : public AudioFixture {
protected:
    AudioSource* Looping(const AudioClip* clip) {
        auto* source = world.CreateObject("Music")->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = true;
        return source;
    }
};

TEST_F(AudioSourceTest, MusicStillBeingMadeStartsOnceItsSamplesArrive) {
    AudioClip late("late");
    AudioSource* source = Looping(&late);
    source->Play();
    world.RunFrames(3);
    // isPlaying tells what was asked for, not what is heard: without samples the source counts as
    // playing while the device has no music.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(audio->music.playing);

    late.SetSamples({100, 200, 300});
    world.Step();
    EXPECT_TRUE(audio->music.playing);
    EXPECT_EQ(audio->music.clip, "late");
}

TEST_F(AudioSourceTest, ADeviceInstalledMidTuneTakesTheMusicOver) {
    AudioClip tune("tune");
    tune.SetSamples({1, 2, 3});
    Looping(&tune)->Play();
    auto next = std::make_unique<RecordingAudio>();
    RecordingAudio* real = next.get();
    // The fixture's audio pointer still refers to the recorder replaced here, so the checks below
    // read real instead.
    Audio::InstallDevice(std::move(next));
    world.Step();
    EXPECT_TRUE(real->music.playing);
    EXPECT_EQ(real->music.clip, "tune");
}

TEST_F(AudioSourceTest, AnOldMusicSourceGoingAwayLeavesTheNewOnePlaying) {
    AudioClip a("a"), b("b");
    a.SetSamples({1});
    b.SetSamples({2});
    AudioSource* old = Looping(&a);
    old->Play();
    AudioSource* fresh = Looping(&b);
    fresh->Play();
    EXPECT_FALSE(old->isPlaying());
    world.Destroy(old->gameObject);
    world.Step();
    EXPECT_TRUE(audio->music.playing);
    EXPECT_EQ(audio->music.clip, "b");
}

TEST_F(AudioSourceTest, OneShotsFollowTheListenerUnlessTheSourceIgnoresIt) {
    AudioClip ping("ping");
    ping.SetSamples({1});
    auto* source = world.CreateObject("Source")->AddComponent<AudioSource>();
    source->volume = 0.5f;
    AudioListener::volume = 0.5f;
    source->PlayOneShot(&ping);
    source->ignoreListenerVolume = true;
    source->PlayOneShot(&ping);
    ASSERT_EQ(audio->shots.size(), 2u);
    // Source 0.5 times listener 0.5 gives 0.25; once the listener is ignored, the source's own 0.5
    // is left.
    EXPECT_FLOAT_EQ(audio->shots[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(audio->shots[1].volume, 0.5f);
}
}  // namespace
