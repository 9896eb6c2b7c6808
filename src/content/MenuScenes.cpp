// The title menu, the map scene and the settings popup: the scene content around the levels.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "audio/MusicButton.h"
#include "audio/SFXManager.h"
#include "audio/SoundButton.h"
#include "audio/SpriteSwapper.h"
#include "content/Content.h"
#include "content/MapScreen.h"
#include "content/SceneKit.h"
#include "level/StageLoader.h"
#include "map/MenuController.h"
#include "map/MenuScene.h"
#include "map/UISettings.h"
#include "map/UISettingsPopup.h"
#include "model/Configuration.h"
#include "platform/Animator.h"
#include "platform/Build.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "play/LeaveLevel.h"
#include "progress/CoreData.h"
#include "ui/AnimatedButton.h"
#include "ui/BackKey.h"
#include "ui/ComfortSettings.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/SceneTransition.h"
#include "ui/VolumeSlider.h"

using namespace kit;

namespace {
using kit::Rect;  // the builder, not the rectangle type of the same name
// RegisterMenuScenes registers the builder under this key and SettingsButton looks it up by the
// same key, so both must go through the constant.
const char* const kSettingsPopup = "Prefabs/Popups/SettingsPopup";
// On the map the settings button keeps to the bottom-left corner, clear of the bar of coins and lives.
// In the map's corner, clear of the road's level buttons.
constexpr Vec3 kMapSettingsAt{58, 58, 0};
// Half of this is 46 and the button's centre is 58 from both edges, which leaves a 12 unit margin
// in the corner.
constexpr float kMapCornerButton = 92;
const char* const kQuitPopup = "Prefabs/Popups/QuitPopup";

// Both scene builders call this, so the title and the map share one view size.
void CreateCamera(World& world) {
    auto* cam = world.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5.0f;
}

// Wide and labelled on the title, a small square icon on the map. Either way a click goes to
// UISettings, which holds the opener, and the opener holds the popup's template. The template is
// looked up while the scene is being built, so it has to be registered before then.
void SettingsButton(World& world, SceneObject* parent, Vec3 pos, Vec3 anchor, bool icon = false) {
    auto* button = icon
                       ? IconButton(world, parent, "SettingsButton", "settings", pos, kMapCornerButton, kViolet, anchor)
                       : ToyButton(world, parent, "SettingsButton", "Settings", pos, 250, 96, kViolet, 38, anchor);
    auto* opener = button->gameObject->AddComponent<PopupOpener>();
    opener->popupPrefab = Resources::Template(kSettingsPopup);
    auto* settings = button->gameObject->AddComponent<UISettings>();
    settings->settingsPopup = opener;
    // The handler keeps a Ref and tests it on each click instead of trusting a raw pointer to the
    // component.
    Ref<UISettings> s = settings;
    button->m_OnClick.push_back([s] {
        if (s) s->SettingsClick();
    });
}

// ---- scenery ---------------------------------------------------------------------------------

void Sky(World& world, SceneObject* canvas) {
    auto* sky = Stretched(world, canvas, "Background");
    // Pale at the top to deep blue, one smooth gradient over the whole window.
    Paint(sky, kWhite, "sprites/title_sky.svg")->preserveAspect = false;
    // Confetti tumbling slowly in the sky.
    struct Bit {
        Vec3 pos;
        // The side of the square, and its fixed tilt as given to localRotation.z.
        float size, turn;
        Color color;
    };
    static const Bit kConfetti[] = {
        {{-300, 560, 0}, 34, 20, kPink},  {{-190, 470, 0}, 22, -35, kSun},    {{300, 590, 0}, 30, 40, kGreen},
        {{250, 470, 0}, 20, 15, kViolet}, {{-320, 150, 0}, 26, -20, kOrange}, {{310, 170, 0}, 32, 30, kPink},
        {{-250, 40, 0}, 18, 45, kGreen},  {{240, 60, 0}, 22, -15, kSun},      {{0, 600, 0}, 24, 10, kOrange},
    };
    for (int i = 0; i < int(std::size(kConfetti)); ++i) {
        const Bit& b = kConfetti[i];
        auto* bit = Block(world, sky, "Confetti", b.pos, b.size, b.size, b.color);
        bit->localRotation.z = b.turn;
        // The last argument differs for each bit, from 1.7 for the first to 1.7 + 0.23 * 8 = 3.54
        // for the ninth, so they do not move in step.
        Bob(world, bit, 16, 1.7f + 0.23f * i);
    }
}

// The pieces are added before the chest, so that its front covers their lower halves. Whether the
// chest picture exists decides between one image and two plain blocks.
void ToyChest(World& world, SceneObject* parent) {
    // Pieces peeking out of an open toy chest at the bottom of the screen.
    const bool drawn = SpriteExists("sprites/toy_box.svg");
    // Anchored to the bottom centre: the middle is 190 up and half the height is 168, so the chest
    // starts 22 units above the edge.
    auto* chest = Rect(world, parent, "ToyChest", {0, 190, 0}, 560, 336, {0.5f, 0, 0});
    static const char* const kPieces[] = {"bluebox", "redbox", "yellowbox", "greenbox", "purplebox", "orangebox"};
    // Matched to kPieces by index. The loop's 6 has to stay the length of both arrays.
    static const Color kFallbacks[] = {{0.3f, 0.55f, 1, 1}, kRed, kSun, kGreen, kViolet, kOrange};
    for (int i = 0; i < 6; ++i) {
        // Six places 80 apart around the middle, x from -200 to 200. Even pieces stand at y 118
        // and odd ones at 136, for an uneven row.
        const float x = (i - 2.5f) * 80.0f, y = 122.0f + (i % 2 ? 14.0f : -4.0f);
        auto* toy = Toy(world, chest, kPieces[i], {x, y, 0}, 92, kFallbacks[i]);
        // The tilt repeats as -8, 0, 8 across the pieces.
        toy->localRotation.z = (i % 3 - 1) * 8.0f;
        Bob(world, toy, 10, 1.1f + 0.17f * i);
    }
    if (drawn) {
        Paint(Rect(world, chest, "Chest", {0, 0, 0}, 560, 336), kWhite, "sprites/toy_box.svg");
        return;
    }
    // The drawn-by-hand chest: the rim reaches up to 84 + 28 = 112, while a piece at y 118 with
    // size 92 reaches 164, so its top still shows above the rim.
    Block(world, chest, "Chest", {0, -20, 0}, 500, 250, kRed);
    Block(world, chest, "Rim", {0, 84, 0}, 540, 56, kSun);
}

// ---- the settings popup ----------------------------------------------------------------------

// Shows a switch's state on its button: the word and the colour follow what the button believes.
template <class SwitchButton>
class SwitchLook : public Component {
public:
    Ref<SwitchButton> button;
    Ref<Text> label;
    Ref<Image> face, shine, base;
    // Goes through the same code as Update, so a preview and the running game cannot show
    // different looks.
    void Preview() override { Update(); }
    void Update() override {
        if (!button) return;
        // The state is read again on each update, so nothing has to notify the look when the
        // switch changes.
        const bool on = button->m_on;
        if (label) label->text = on ? "On" : "Off";
        const Color c = on ? kGreen : kStone;
        if (face) face->color = c;
        // The highlight and the base are both derived from the face colour, so the three parts
        // keep their shading in either state.
        if (shine) shine->color = Tint(c, 0.35f);
        if (base) base->color = Shade(c, 0.68f);
    }
};

// The settings' rows: every name the same size, from the same left edge; the controls in one column.
constexpr float kRowWidth = 520, kControlX = 165, kRowFont = 34;
// The position is the label's centre: -260 + 125 = -135, so the text box runs from the row's left
// edge at -260 to -10. A 170 wide button at kControlX runs from 80 to 250 and stays clear of it.
void RowLabel(World& world, SceneObject* row, const std::string& text, float h) {
    constexpr float w = 250;
    Label(world, row, "Label", text, {-kRowWidth / 2 + w / 2, 0, 0}, w, h, kRowFont, kInk)->alignment =
        Text::Align::Left;
}

// Works for a button type that has m_on, m_spriteSwapper and Press(). The name serves both for the
// scene objects and for choosing the pictures; the text is what the player reads.
template <class SwitchButton>
void SwitchRow(World& world, SceneObject* card, const std::string& name, const std::string& text, float y,
               const Ref<UISettingsPopup>& settings) {
    auto* row = Rect(world, card, name + "Row", {0, y, 0}, kRowWidth, 100);
    RowLabel(world, row, text, 90);
    auto* press = ToyButton(world, row, name + "Button", "On", {kControlX, 0, 0}, 170, 90, kGreen, 40);
    SceneObject* o = press->gameObject;

    auto* icon = Rect(world, o, "Icon", {-52, 5, 0}, 56, 56);
    auto* iconImage = Paint(icon, kWhite);
    auto* swapper = icon->AddComponent<SpriteSwapper>();
    // Any name other than "Sound" gets the music pictures, so a third kind of switch needs its own
    // case here.
    const std::string lower = name == "Sound" ? "sound" : "music";
    const Sprite on{"sprites/" + lower + "_on.svg", 1, 1}, off{"sprites/" + lower + "_off.svg", 1, 1};
    // The switch's pictures where the art has them; otherwise the word and the colour say it.
    if (SpriteExists(on.path) && SpriteExists(off.path)) {
        // Reached only when both pictures exist, as the swapper needs one for each state.
        swapper->enabledSprite = on;
        swapper->disabledSprite = off;
        iconImage->sprite = on;
        // The icon covers -80 to -24 on the button, so the word moves right to make room.
        o->FindChild("Label")->localPosition.x = 30;
    } else {
        // Only hidden, not removed: the switch button below is still given the swapper that lives
        // on this object.
        icon->SetActive(false);
    }

    auto* button = o->AddComponent<SwitchButton>();
    button->m_spriteSwapper = swapper;
    auto* look = o->AddComponent<SwitchLook<SwitchButton>>();
    look->button = button;
    // The look reaches into the parts of a ToyButton by name: "Label", "Face" and the "Shine"
    // inside it, with the button's own Image as the base. These names must match what ToyButton
    // builds.
    look->label = o->FindChild("Label")->GetComponent<Text>();
    look->face = o->FindChild("Face")->GetComponent<Image>();
    look->shine = o->FindChild("Face")->FindChild("Shine")->GetComponent<Image>();
    look->base = o->GetComponent<Image>();

    // One press changes the stored switch once and shows the matching picture.
    Ref<SwitchButton> b = button;
    // Added ahead of the handler that flips the switch, so the click sound is asked for before the
    // state changes.
    press->m_OnClick.push_back([settings] {
        if (settings) settings->ButtonClickAudio();
    });
    press->m_OnClick.push_back([b] {
        if (b) b->Press();
    });
}

// Keeps a label and a button's colours on what a setting says now.
class ToggleLook : public Component {
public:
    // Asked on each update, so the button also follows a change made somewhere other than by its
    // own press.
    std::function<bool()> on;
    // Only the pointers are kept, so the texts must outlive the component. String literals do.
    const char *onText = "On", *offText = "Off";
    Ref<Text> label;
    Ref<Image> face, shine, base;
    void Preview() override { Update(); }
    void Update() override {
        // Calling an empty std::function throws, so a look without a getter leaves the button as
        // it was built.
        if (!on) return;
        const bool v = on();
        if (label) label->text = v ? onText : offText;
        const Color c = v ? kGreen : kStone;
        if (face) face->color = c;
        if (shine) shine->color = Tint(c, 0.35f);
        if (base) base->color = Shade(c, 0.68f);
    }
};

// A comfort setting's row: its name and a button showing its state that flips it.
void ToggleRow(World& world, SceneObject* card, const std::string& name, const std::string& text, float y,
               std::function<bool()> get, std::function<void(bool)> set, const char* onText = "On",
               const char* offText = "Off") {
    auto* row = Rect(world, card, name + "Row", {0, y, 0}, kRowWidth, 90);
    RowLabel(world, row, text, 84);
    // The text and the green are only a start; ToggleLook replaces them with the real state.
    auto* press = ToyButton(world, row, name + "Button", onText, {kControlX, 0, 0}, 170, 84, kGreen, 36);
    SceneObject* o = press->gameObject;
    auto* look = o->AddComponent<ToggleLook>();
    look->on = get;
    look->onText = onText;
    look->offText = offText;
    look->label = o->FindChild("Label")->GetComponent<Text>();
    look->face = o->FindChild("Face")->GetComponent<Image>();
    look->shine = o->FindChild("Face")->FindChild("Shine")->GetComponent<Image>();
    look->base = o->GetComponent<Image>();
    // The handler holds a plain pointer to the world, so the world has to outlive the button.
    World* w = &world;
    press->m_OnClick.push_back(ClickSound);
    // The value is read at the moment of the press and its opposite stored: off becomes set(true).
    // Apply is given only the world, so the setting must be stored before it runs. ToggleLook
    // picks up the new state by itself.
    press->m_OnClick.push_back([get, set, w] {
        set(!get());
        ComfortSettings::Apply(*w);
    });
}

// A level's row: its name, a track to press along, and the level in per cent.
void SliderRow(World& world, SceneObject* card, const std::string& name, const std::string& text, float y, float value,
               std::function<void(float)> set) {
    constexpr float kTrack = 150;
    auto* row = Rect(world, card, name + "Row", {0, y, 0}, kRowWidth, 76);
    RowLabel(world, row, text, 70);
    // Moved 55 left of the control column, so the track runs from 35 to 185 and leaves the row's
    // right end to the percentage.
    auto* track = Rect(world, row, name + "Slider", {kControlX - 55, 0, 0}, kTrack, 44);
    auto* trackImage = track->AddComponent<Image>();  // takes the presses
    trackImage->color = Tint(kInk, 0.55f);
    trackImage->cornerRadius = 22;
    auto* fill = Block(world, track, "Fill", {0, 0, 0}, kTrack, 44, kViolet);
    fill->GetComponent<Image>()->cornerRadius = 22;
    // The fill and the knob lie over the track. Without this they would catch presses meant for
    // the track's own image.
    fill->GetComponent<Image>()->raycastTarget = false;
    auto* knob = Block(world, track, "Knob", {0, 0, 0}, 54, 54, kWhite);
    knob->GetComponent<Image>()->cornerRadius = 27;
    knob->GetComponent<Image>()->raycastTarget = false;
    // "100%" on one line, inside the card.
    auto* percent = Label(world, row, "Percent", "", {kRowWidth / 2 - 45, 0, 0}, 90, 60, 26, kInk);
    auto* slider = track->AddComponent<VolumeSlider>();
    // Must equal the width the track was built with, so that the slider's idea of its length fits
    // what is on screen.
    slider->trackWidth = kTrack;
    slider->value = value;
    slider->fill = fill;
    slider->knob = knob;
    slider->percent = percent;
    World* w = &world;
    // Stores first, then applies, for the same reason as in ToggleRow.
    slider->onChange = [set, w](float v) {
        set(v);
        ComfortSettings::Apply(*w);
    };
}

// In a level the settings lead out of it too; on the menus there is nowhere further to go.
void BuildSettingsPopup(SceneObject& root) {
    World& world = *root.world();
    // A level is recognised by an object named "Board". Renaming that object would take the replay
    // and map buttons out of this popup.
    const bool inLevel = world.Find("Board") != nullptr;
    // Room under the last row for the card's corner sparkles.
    const float w = 600, h = inLevel ? 940 : 760;
    // Has to come before the Popup lookup, which expects the component on the root by then.
    PopupCard(root, w, h);
    auto* popup = root.GetComponent<Popup>();
    PopupRibbon(world, &root, "Settings", {0, h / 2 - 10, 0});

    // Added on the menus too, where no button in this popup leads to it.
    auto* toMap = root.AddComponent<SceneTransition>();
    toMap->scene = "Map";
    auto* settings = root.AddComponent<UISettingsPopup>();
    settings->toMap = toMap;
    Ref<UISettingsPopup> s = settings;
    Ref<Popup> p = popup;

    // The first row's height, from which the others are measured down. The 760 card gives 255, the
    // 940 card in a level 345, so the rows keep their distance from the ribbon in both.
    const float top = h / 2 - 125;
    SwitchRow<SoundButton>(world, &root, "Sound", "Sound", top, s);
    // The level is read once, as the slider's starting value. The toggle rows further down pass
    // the getter itself, as their look keeps asking it.
    SliderRow(world, &root, "EffectsVolume", "Effects", top - 90, ComfortSettings::EffectsVolume(),
              ComfortSettings::SetEffectsVolume);
    SwitchRow<MusicButton>(world, &root, "Music", "Music", top - 185, s);
    SliderRow(world, &root, "MusicVolume", "Music level", top - 275, ComfortSettings::MusicVolume(),
              ComfortSettings::SetMusicVolume);
    ToggleRow(world, &root, "ReducedMotion", "Less motion", top - 370, ComfortSettings::ReducedMotion,
              ComfortSettings::SetReducedMotion);
    // True shows "Fast" in green, false "Normal" in the off colour.
    ToggleRow(world, &root, "Speed", "Speed", top - 465, ComfortSettings::FastAnimations,
              ComfortSettings::SetFastAnimations, "Fast", "Normal");

    if (inLevel) {
        // In a level top is 345, so the two buttons stand at -245 and -365. The lower one ends at
        // -417, inside the card's edge at -470.
        auto* replay = ToyButton(world, &root, "ReplayButton", "Replay", {0, top - 590, 0}, 400, 104, kGreen, 46);
        auto* goToMap = ToyButton(world, &root, "GoToMapButton", "Go to map", {0, top - 710, 0}, 400, 104, kOrange, 46);
        for (auto [button, icon] : {std::pair{replay, "replay"}, std::pair{goToMap, "home"}}) {
            Paint(Rect(world, button->gameObject, "Icon", {-150, 5, 0}, 64, 64), kWhite,
                  std::string("sprites/") + icon + ".svg");
            button->gameObject->FindChild("Label")->localPosition.x = 30;
        }
        // Asked first, as leaving costs a life; then one scene change, whichever button it was.
        Ref<AnimatedButton> r = replay, g = goToMap;
        // Makes a click handler out of a UISettingsPopup method, so both buttons share the same
        // path and differ only in the method called at the end. Everything is captured by value,
        // because the handlers run long after this function has returned.
        auto leave = [r, g, s](void (UISettingsPopup::*way)()) {
            return [r, g, s, way] {
                auto go = [r, g, s, way] {
                    // Both buttons are switched off before the scene change starts, so a second
                    // press cannot start another. This happens inside go and not on the press
                    // itself, so they stay usable if the question never leads to go.
                    if (r) r->interactable = false;
                    if (g) g->interactable = false;
                    if (s) (s.get()->*way)();
                };
                // Ask receives go as a callback and decides when it runs. With no LeaveLevel
                // present there is nothing to ask, and go runs at once.
                if (LeaveLevel* ask = LeaveLevel::Current())
                    ask->Ask(go);
                else
                    go();
            };
        };
        replay->m_OnClick.push_back(leave(&UISettingsPopup::Replay));
        goToMap->m_OnClick.push_back(leave(&UISettingsPopup::GoToMap));
    }
    auto* close = CloseCorner(world, root, w, h);
    // Two handlers on one button: the settings component gets its own close click, then the Popup
    // itself is closed by the next one.
    close->m_OnClick.push_back([s] {
        if (s) s->CloseButtonClick();
    });
    close->m_OnClick.push_back([p] {
        if (p) p->Close();
    });
}

// Asked before the game ends: the back key on the title should not close it by accident.
void BuildQuitPopup(SceneObject& root) {
    World& world = *root.world();
    const float w = 560, h = 400;
    PopupCard(root, w, h);
    Ref<Popup> p = root.GetComponent<Popup>();
    PopupRibbon(world, &root, "Quit?", {0, h / 2 - 10, 0});
    Label(world, &root, "Question", "Leave the game?", {0, 40, 0}, 480, 80, 46, kInk);
    // Staying is on the left and quitting on the right, each 125 from the middle.
    StayButton(world, root, {-125, -100, 0});
    auto* quit = ToyButton(world, &root, "QuitButton", "Quit", {125, -100, 0}, 220, 104, kRed, 44);
    World* game = &world;
    quit->m_OnClick.push_back(ClickSound);
    // The only place here that ends the game; the title's button merely opens this popup.
    quit->m_OnClick.push_back([game] { game->Quit(); });
}

void QuitButton(World& world, SceneObject* parent) {
    // Where the platform cannot quit, nothing below is built, so the title has neither the button
    // nor a way to the quit popup.
    if constexpr (!kCanQuit) return;  // a page cannot close its tab
    auto* button = IconButton(world, parent, "QuitButton", "close", {-70, -70, 0}, 92, kRed, {1, 1, 0});
    // Ties the back key to this button, so the key leads to the question and not straight out of
    // the game.
    button->gameObject->AddComponent<BackButton>();
    auto* opener = button->gameObject->AddComponent<PopupOpener>();
    opener->popupPrefab = Resources::Template(kQuitPopup);
    Ref<PopupOpener> o = opener;
    button->m_OnClick.push_back(ClickSound);
    button->m_OnClick.push_back([o] {
        if (o) o->OpenPopup();
    });
}

// ---- scenes ----------------------------------------------------------------------------------

void BuildTitle(World& world) {
    CreateEventSystem(world);
    CreateProcessObjects(world);
    CreateCamera(world);
    auto* canvas = CreateMainCanvas(world);
    // The sky is a backdrop of its own, so a wide window shows it beside the menu as well.
    auto* backdrop = world.CreateObject("Backdrop");
    auto* sky = backdrop->AddComponent<Canvas>();
    // Not an overlay, and on the "Background" layer, so the menu's canvas is drawn in front of it.
    sky->overlay = false;
    sky->sortingLayerName = "Background";
    sky->coverWindow = true;
    Sky(world, backdrop);

    auto* menu = Stretched(world, canvas, "MenuCanvas");
    auto* title = Label(world, menu, "GameName", "Tapfall", {0, 380, 0}, 700, 190, 150, kSun, 12);
    Bob(world, title->gameObject, 12, 1.8f);
    Label(world, menu, "Tagline", "Tap the toys, clear the board!", {0, 255, 0}, 680, 60, 38, kInk);
    ToyChest(world, menu);

    auto* play = ToyButton(world, menu, "PlayButton", "Play", {0, -20, 0}, 400, 160, kGreen, 80);
    // Uses the Animator that ToyButton has already put on the button, and replaces its idle clip.
    auto* playAnimator = play->gameObject->GetComponent<Animator>();
    // A slow breath invites the first tap.
    playAnimator->clips["Idle"] = {1.6f,
                                   [](SceneObject& o, float p) {
                                       // As p goes from 0 to 1 the scale runs 1, 1.04, 1, 0.96 and
                                       // back to 1. Start and end are equal, so the loop has no
                                       // jump.
                                       const float s = 1.0f + 0.04f * std::sin(2 * kPi * p);
                                       o.localScale = {s, s, 1};
                                   },
                                   "Idle", true};
    // The pressed clip and the entry state both refer to "Idle" by name, so the key set above
    // cannot be renamed alone.
    playAnimator->clips["Pressed"] = PressedClip("Idle");
    playAnimator->entryState = "Idle";
    // Sits on the same object as MenuScene, which is not handed a pointer to it here.
    auto* toMap = play->gameObject->AddComponent<SceneTransition>();
    toMap->scene = "Map";
    toMap->duration = 1.0f;
    toMap->color = {0, 0, 0, 1};
    Ref<MenuScene> menuScene = play->gameObject->AddComponent<MenuScene>();
    play->m_OnClick.push_back(ClickSound);
    play->m_OnClick.push_back([menuScene] {
        if (menuScene) menuScene->PlayButtonClick();
    });
    SettingsButton(world, menu, {0, -190, 0}, {0.5f, 0.5f, 0});
    QuitButton(world, menu);

    // The map, for a player who has closed the settings once: the title then shows it at once.
    auto* map = Stretched(world, canvas, "MapCanvas");
    // A separate canvas for the map's settings button, so it can be ready now while the map's own
    // content is built later.
    auto* extra = Stretched(world, canvas, "AdditionalCanvas");
    SettingsButton(world, extra, kMapSettingsAt, {0, 0, 0}, true);
    // The title starts with the menu alone. The controller is given all three canvases to switch
    // between.
    map->SetActive(false);
    extra->SetActive(false);

    auto* controller = world.CreateObject("MenuController")->AddComponent<MenuController>();
    controller->menucanvas = menu;
    controller->mapCanvas = map;
    controller->AdditionalCanvas = extra;
    // Called by the controller when it wants the map, so a title that shows only the menu does not
    // pay for building it. The Ref guards against the canvas being gone by then; the world is held
    // by reference and must still exist.
    controller->buildMap = [&world, holder = Ref<SceneObject>(map)] {
        if (holder) BuildMapScreen(world, holder.get());
    };
}

// Unlike the title, this builds the map's content straight away.
void BuildMap(World& world) {
    CreateEventSystem(world);
    CreateProcessObjects(world);
    CreateCamera(world);
    auto* canvas = CreateMainCanvas(world);
    BuildMapScreen(world, Stretched(world, canvas, "MapCanvas"));
    // Added after the map and directly to the main canvas, so the button lies over the map and not
    // inside its content.
    SettingsButton(world, canvas, kMapSettingsAt, {0, 0, 0}, true);
}
}  // namespace

// Only ties names to builder functions; nothing is built yet. It must run before a scene is
// loaded, since the scene builders look up the popup templates as they go. The scene name "Map" is
// also what the transitions above ask for.
void RegisterMenuScenes() {
    Resources::RegisterTemplate(kSettingsPopup, BuildSettingsPopup);
    Resources::RegisterTemplate(kQuitPopup, BuildQuitPopup);
    World::RegisterScene("Title", BuildTitle);
    World::RegisterScene("Map", BuildMap);
}
