/*
 * Checks the title scene, its settings popup and the stored choice between title menu and map.
 * GameStart runs a world on a real scene and turns button names into scripted taps, while two
 * tests build just the objects they need by hand. State passes from one start to the next through
 * Prefs, under the key "canvas" and the two sound switches, so the order of closing, reloading and
 * starting again is part of what is tested. Ref handles are used to see when an object is
 * destroyed, as they then turn false.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/MusicButton.h"
#include "audio/SoundButton.h"
#include "audio/SoundSwitches.h"
#include "content/Content.h"
#include "content/Sounds.h"
#include "level/StageLoader.h"
#include "map/MapTestSupport.h"
#include "map/MenuController.h"
#include "map/UISettingsPopup.h"
#include "model/Configuration.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/headless/ScriptedInput.h"
#include "progress/CoreData.h"
#include "ui/AnimatedButton.h"
#include "ui/Transition.h"

namespace {
// One start of the game: a headless world on the title scene, driven by scripted taps.
struct GameStart {
    World world;
    ScriptedInput input;

    // Content is registered before the scene is loaded by name. A failed load is reported with
    // EXPECT, since GoogleTest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    explicit GameStart(const std::string& scene = "Title") {
        RegisterContent();
        world.SetInputSource(&input);
        EXPECT_TRUE(world.LoadSceneNow(scene));
        world.RunFrames(2);
    }
    // Taps a button found by name and waits for its handlers and the animations they start.
    void Tap(const std::string& name, double settle = 0.6) {
        SceneObject* o = world.Find(name);
        ASSERT_NE(o, nullptr) << name;
        TapOn(input, o);
        world.RunFor(settle);
    }
    // Dereferenced unchecked, so the loaded scene must contain a MenuController.
    MenuController& controller() { return *world.FindObjectOfType<MenuController>(); }
};

using MenuControllerTest = ::testing::Test;
using SettingsPopupTest = ::testing::Test;
using TitleSceneTest = ::testing::Test;
}  // namespace

TEST_F(MenuControllerTest, OnlyAStoredOneSkipsTheTitleMenu) {
    struct Case {
        int stored;  // -1: never stored
        bool showsMap;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        // Wiped on each pass, or the value stored for one case would reach the next. For -1 the
        // key then stays absent.
        Prefs::DeleteAll();
        if (c.stored >= 0) Prefs::SetInt("canvas", c.stored);
        World world;
        auto* menu = world.CreateObject("menu");
        auto* map = world.CreateObject("map");
        auto* extra = world.CreateObject("extra");
        // The objects begin as the title shows them, so just the stored 1 has to change anything;
        // the other cases must leave them as they are.
        map->SetActive(false);
        extra->SetActive(false);
        auto* controller = world.CreateObject("controller")->AddComponent<MenuController>();
        // The three objects are assigned before the first Step, in which the controller makes its
        // choice.
        controller->menucanvas = menu;
        controller->mapCanvas = map;
        controller->AdditionalCanvas = extra;
        world.Step();
        EXPECT_EQ(menu->activeSelf(), !c.showsMap);
        EXPECT_EQ(map->activeSelf(), c.showsMap);
        EXPECT_EQ(extra->activeSelf(), c.showsMap);
    }
}

TEST_F(TitleSceneTest, BuildsTheLongLivedObjectsFirstAndItsPlayButtonFadesToTheMap) {
    GameStart game;
    World& world = game.world;
    ASSERT_FALSE(world.roots().empty());
    EXPECT_EQ(world.roots().front()->name, "EventSystem");
    ASSERT_TRUE(Configuration::instance && CoreData::instance && StageLoader::instance);
    EXPECT_GT(Configuration::instance->swapTime, 0.0f);  // tuned
    const Canvas* canvas = world.Find("Canvas")->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->referenceWidth, 720);
    EXPECT_EQ(canvas->referenceHeight, 1280);
    EXPECT_NE(world.Find("GameName"), nullptr);
    EXPECT_TRUE(game.controller().menucanvas->activeSelf());
    EXPECT_FALSE(game.controller().mapCanvas->activeSelf());

    // Held across the scene change, so that the objects found on the map can be compared with the
    // very ones from the title.
    const Ref<Configuration> config = Configuration::instance;
    const Ref<SceneObject> music = world.Find("BGSoundFX");
    const double tapped = world.time();
    game.Tap("PlayButton", 0);
    // Runs until the scene changes and not for a set time, so that the moment of change can be
    // measured. The limit of 2 s keeps a broken fade from hanging the test.
    ASSERT_TRUE(world.RunUntil([&] { return world.sceneName() == "Map"; }, 2.0));
    EXPECT_NEAR(world.time() - tapped, 0.1 + 0.5, 0.1);  // the click delay, then half the fade
    EXPECT_TRUE(Transition::m_canvas);                   // still covered
    EXPECT_NE(world.Find("MapScene"), nullptr);
    EXPECT_EQ(Configuration::instance, config);  // the long-lived objects came along
    ASSERT_TRUE(music);
    EXPECT_EQ(world.Find("BGSoundFX"), music.get());  // the tune plays on, not started again

    // A handle of its own follows this particular cover until it is destroyed, whatever the static
    // member holds by then.
    Ref<SceneObject> cover = Transition::m_canvas;
    ASSERT_TRUE(world.RunUntil([&] { return !cover; }, 1.0));
    EXPECT_NE(world.Find("Level 200"), nullptr);
}

TEST_F(SettingsPopupTest, ClosingItOnceMakesTheNextStartGoStraightToTheMap) {
    {
        GameStart game;
        std::vector<std::string> lines;
        // The listener writes into a local vector, so it is taken off again right after the tap,
        // before the vector goes out of scope.
        Log::SetListener([&](Log::Level, const std::string& line) { lines.push_back(line); });
        game.Tap("SettingsButton");
        Log::SetListener({});
        EXPECT_NE(std::find(lines.begin(), lines.end(), "setting button clicked"), lines.end());
        Ref<SceneObject> popup = game.world.Find("SettingsPopup(Clone)");
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->parent(), game.world.Find("Canvas"));
        EXPECT_EQ(popup->localScale, Vec3::one());
        EXPECT_TRUE(game.controller().menucanvas->activeSelf());  // closing sets it for the next start

        // The click delay of 0.1 s, the popup's closing time of 0.5 s and 0.05 s to spare.
        game.Tap("CloseButton", 0.1 + 0.5 + 0.05);
        EXPECT_FALSE(popup);
        EXPECT_EQ(game.world.Find("PopupBackground"), nullptr);
        EXPECT_EQ(Prefs::GetInt("canvas"), 1);
    }
    Prefs::Reload();  // a new process reads the stored file
    // The first game has ended with its block, so what this start knows of the closed popup comes
    // from the stored preferences.
    GameStart next;
    EXPECT_FALSE(next.controller().menucanvas->activeSelf());
    EXPECT_TRUE(next.controller().mapCanvas->activeSelf());
    EXPECT_TRUE(next.controller().AdditionalCanvas->activeSelf());
    EXPECT_NE(next.world.Find("Level 1"), nullptr) << "the map itself, not a stand-in";
    EXPECT_NE(next.world.Find("LifeBar"), nullptr);
}

TEST_F(SettingsPopupTest, EachPressOfASwitchFlipsTheStoredSwitchOnceAndItsLook) {
    GameStart game;
    game.Tap("SettingsButton");
    struct Row {
        const char* button;
        const char* key;
    };
    for (const Row row : {Row{"SoundButton", SoundSwitches::kSoundOn}, Row{"MusicButton", SoundSwitches::kMusicOn}}) {
        SCOPED_TRACE(row.button);
        SceneObject* o = game.world.Find(row.button);
        ASSERT_NE(o, nullptr);
        // Returns what the button holds, its on state and whether its picture is swapped, from
        // whichever of the two button components the object has.
        auto believed = [&] {
            if (auto* b = o->GetComponent<SoundButton>()) return std::make_pair(b->m_on, b->m_spriteSwapper->m_swapped);
            auto* b = o->GetComponent<MusicButton>();
            return std::make_pair(b->m_on, b->m_spriteSwapper->m_swapped);
        };
        const bool before = SoundSwitches::IsOn(row.key);
        EXPECT_EQ(believed().first, before);
        // Three presses show that each one flips the switch just once: from on, the expected
        // states are off, on, off. A press handled twice would leave it unchanged.
        for (const bool expected : {!before, before, !before}) {
            game.Tap(row.button, 0.2);
            EXPECT_EQ(SoundSwitches::IsOn(row.key), expected);
            // IsOn also answers for a switch that was not stored yet, so the key itself is checked
            // too.
            EXPECT_TRUE(Prefs::HasKey(row.key));
            EXPECT_EQ(believed(), std::make_pair(expected, expected));  // the picture follows the switch
            EXPECT_EQ(o->FindChild("Label")->GetComponent<Text>()->text, expected ? "On" : "Off");
        }
    }
}

TEST_F(SettingsPopupTest, EveryButtonPressClicksOnceWhileEffectsAreOn) {
    // The reference is taken before the move, which leaves the pointer empty. It stays usable as
    // long as the installed device lives.
    auto recorder = std::make_unique<RecordingAudio>();
    RecordingAudio& audio = *recorder;
    ScopedAudioDevice installed(std::move(recorder));
    RegisterContent();
    // Waits for the sounds before the first tap, so that no click is missed in the count.
    Sounds::WaitForAll();
    GameStart game;
    ASSERT_TRUE(SoundSwitches::IsOn(SoundSwitches::kSoundOn));  // a first run starts with both on
    ASSERT_TRUE(SoundSwitches::IsOn(SoundSwitches::kMusicOn));

    game.Tap("SettingsButton");
    EXPECT_EQ(audio.Count("Click"), 1);
    game.Tap("SoundButton", 0.2);  // clicks, then switches effects off
    EXPECT_EQ(audio.Count("Click"), 2);
    game.Tap("MusicButton", 0.2);
    // The music button is pressed while effects are off, so the count stays at 2.
    EXPECT_EQ(audio.Count("Click"), 2);
    game.Tap("SoundButton", 0.2);  // clicks while still off, then switches them on
    EXPECT_EQ(audio.Count("Click"), 2);
    game.Tap("CloseButton");
    // Effects are on again, so closing adds the third click: the count runs 1, 2, 2, 2, 3 over the
    // five presses.
    EXPECT_EQ(audio.Count("Click"), 3);
}

TEST_F(SettingsPopupTest, GoToMapFadesFromTheLevelToTheMapScene) {
    GameStart game("Level");
    // Lets the goal display finish before the settings button is tapped.
    game.world.RunFor(2.5);  // the level's goal has shown and gone
    game.Tap("SettingsButton");
    game.Tap("GoToMapButton");
    // No settling time here, because RunUntil does the waiting for the scene change.
    game.Tap("LeaveButton", 0);  // leaving a level in play is asked first
    EXPECT_TRUE(game.world.RunUntil([&] { return game.world.sceneName() == "Map"; }, 2.0));
}

TEST_F(SettingsPopupTest, ReplayAsksTheMapToReopenTheCurrentLevel) {
    // No scene is loaded: Replay needs the two singletons and a transition to start, and these are
    // made by hand.
    World world;
    world.CreateObject("Configuration")->AddComponent<Configuration>();
    world.CreateObject("StageLoader")->AddComponent<StageLoader>()->Stage = 7;
    auto* popup = world.CreateObject("popup");
    auto* toMap = popup->AddComponent<SceneTransition>();
    toMap->scene = "Map";
    auto* settings = popup->AddComponent<UISettingsPopup>();
    settings->toMap = toMap;
    settings->Replay();
    // The current Stage, 7, is handed over as the popup the map should open by itself.
    EXPECT_EQ(Configuration::instance->autoPopup, 7);
    // The fade has begun as soon as Replay returns, without a frame having run.
    EXPECT_TRUE(Transition::m_canvas);
}
