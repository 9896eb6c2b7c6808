/*
 * Follows a press on a settings button to the places it has to reach: the stored switch, the
 * button's picture and the volume. MakeButton puts a button together from an Image, a
 * SpriteSwapper and the switch component, and Prefs::Reload stands for a restart, after which a
 * second button must pick up the stored state. The music button acts on the BGSoundFX source, the
 * effects button on AudioListener::volume.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "audio/BackgroundMusic.h"
#include "audio/MusicButton.h"
#include "audio/SoundButton.h"
#include "audio/SpriteSwapper.h"
#include "platform/Image.h"

namespace {
const Sprite kOn{"sprites/sound_on.svg"};
const Sprite kOff{"sprites/sound_off.svg"};

class SoundSwitchesTest : public AudioFixture {
protected:
    // A settings button: its picture, the picture switcher and the switch itself.
    template <class Button>
    Button* MakeButton() {
        SceneObject* obj = world.CreateObject("Button");
        auto* image = obj->AddComponent<Image>();
        image->sprite = kOn;
        auto* swapper = obj->AddComponent<SpriteSwapper>();
        swapper->enabledSprite = kOn;
        swapper->disabledSprite = kOff;
        // The switch goes on last, when the image and both sprites are in place: a button made
        // while off shows its off picture at once, without a world step.
        return obj->AddComponent<Button>();
    }
    static const Sprite& Shown(Component* button) { return button->gameObject->GetComponent<Image>()->sprite; }
};

TEST_F(SoundSwitchesTest, AFirstRunSwitchesBothOnAndLaterRunsKeepWhatWasStored) {
    ASSERT_TRUE(world.Instantiate("Prefabs/Audio/SoundSettings"));
    EXPECT_EQ(Prefs::GetInt("music_on", -1), 1);
    EXPECT_EQ(Prefs::GetInt("sound_on", -1), 1);

    Switches(0, 0);
    Prefs::Reload();  // the next start of the game
    world.Instantiate("Prefabs/Audio/SoundSettings");
    // A lost key would give -1 and a repeated first-run default would give 1, so only a kept value
    // gives 0.
    EXPECT_EQ(Prefs::GetInt("music_on", -1), 0);
    EXPECT_EQ(Prefs::GetInt("sound_on", -1), 0);
}

TEST_F(SoundSwitchesTest, TheFirstSwapShowsTheDisabledPictureAndTheNextTheEnabledOne) {
    SceneObject* obj = world.CreateObject("Picture");
    obj->AddComponent<Image>();
    auto* swapper = obj->AddComponent<SpriteSwapper>();
    swapper->enabledSprite = kOn;
    swapper->disabledSprite = kOff;
    // True stands for the enabled picture, so the first swap goes to the disabled one even though
    // the Image was given no sprite here.
    ASSERT_TRUE(swapper->m_swapped);
    swapper->SwapSprite();
    EXPECT_EQ(obj->GetComponent<Image>()->sprite.path, kOff.path);
    swapper->SwapSprite();
    EXPECT_EQ(obj->GetComponent<Image>()->sprite.path, kOn.path);
}

TEST_F(SoundSwitchesTest, AMusicPressMutesTheMusicAndIsRememberedAcrossRestarts) {
    Switches(1, 1);
    world.Instantiate("Prefabs/Audio/BGSoundFX");
    auto* button = MakeButton<MusicButton>();
    world.Step();
    ASSERT_TRUE(button->m_on);
    EXPECT_EQ(Shown(button).path, kOn.path);

    button->Press();
    // The button changes the source's volume; the step lets the recorder hear of it before it is
    // checked.
    world.Step();
    EXPECT_FALSE(button->m_on);
    EXPECT_EQ(Prefs::GetInt("music_on"), 0);
    EXPECT_EQ(Shown(button).path, kOff.path);
    EXPECT_FLOAT_EQ(world.Find("BGSoundFX")->GetComponent<AudioSource>()->volume, 0.0f);
    EXPECT_FLOAT_EQ(audio->music.volume, 0.0f);

    Prefs::Reload();
    // MakeButton always starts with the on picture, so seeing the off one means the new button
    // read the stored switch and swapped it.
    auto* again = MakeButton<MusicButton>();
    EXPECT_FALSE(again->m_on);
    EXPECT_EQ(Shown(again).path, kOff.path) << "a button made while off shows its off picture";

    again->Press();
    EXPECT_EQ(Prefs::GetInt("music_on"), 1);
    EXPECT_EQ(Shown(again).path, kOn.path);
}

TEST_F(SoundSwitchesTest, AnEffectsPressSetsTheListenerAndIsRememberedAcrossRestarts) {
    Switches(1, 1);
    auto* button = MakeButton<SoundButton>();
    button->Press();
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    EXPECT_EQ(Prefs::GetInt("sound_on"), 0);
    EXPECT_EQ(Shown(button).path, kOff.path);

    Prefs::Reload();
    auto* again = MakeButton<SoundButton>();
    EXPECT_FALSE(again->m_on);
    EXPECT_EQ(Shown(again).path, kOff.path);
    // The listener is still at 0 from the first button's press, so the 1 checked next comes from
    // this press.
    again->Press();
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(Prefs::GetInt("sound_on"), 1);
}

TEST_F(SoundSwitchesTest, ToggleSpriteFlipsOnlyTheButtonsBeliefAndPicture) {
    Switches(1, 1);
    auto* button = MakeButton<SoundButton>();
    // Unlike Press, this leaves the stored switch and the listener at 1, so the button now shows
    // off while effects are still on.
    button->ToggleSprite();
    EXPECT_FALSE(button->m_on);
    EXPECT_EQ(Shown(button).path, kOff.path);
    EXPECT_EQ(Prefs::GetInt("sound_on"), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}
}  // namespace
