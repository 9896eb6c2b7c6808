// The title menu, the placeholder map and the settings popup: the scene content around the levels.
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
#include "content/SceneKit.h"
#include "level/StageLoader.h"
#include "map/AnimatedButton.h"
#include "map/MenuController.h"
#include "map/MenuScene.h"
#include "map/Popup.h"
#include "map/PopupOpener.h"
#include "map/SceneTransition.h"
#include "map/UISettings.h"
#include "map/UISettingsPopup.h"
#include "model/Configuration.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/CoreData.h"

using namespace kit;

namespace {
using kit::Rect;  // the builder, not the rectangle type of the same name
// Builds the title scene, a simple map scene and the settings popup they share. The title holds
// its menu, map and extra button as three full-size layers with just the menu active;
// MenuController is given all three, and the map's back button reverses the switch. MapPlaceholder
// serves both scenes, and each caller supplies what its back button does. Scene changes go by the
// name stored in a SceneTransition beside the button or popup that starts them. Registration at
// the end makes the builders known by name.
const char* const kSettingsPopup = "Prefabs/Popups/SettingsPopup";

void CreateCamera(World& world) {
    auto* cam = world.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5.0f;
}

// A press runs through UISettings, which holds the opener for the popup; both sit on the button's
// own object. The position counts from the anchor, so the same helper serves the middle of the
// menu and the corner of the map.
void SettingsButton(World& world, SceneObject* parent, Vec3 pos, Vec3 anchor) {
    auto* button = ToyButton(world, parent, "SettingsButton", "Settings", pos, 250, 96, kViolet, 38, anchor);
    auto* opener = button->gameObject->AddComponent<PopupOpener>();
    opener->popupPrefab = Resources::Template(kSettingsPopup);
    auto* settings = button->gameObject->AddComponent<UISettings>();
    settings->settingsPopup = opener;
    Ref<UISettings> s = settings;
    button->m_OnClick.push_back([s] {
        if (s) s->SettingsClick();
    });
}

// ---- scenery ---------------------------------------------------------------------------------

void Sky(World& world, SceneObject* canvas) {
    auto* sky = Stretched(world, canvas, "Background");
    Paint(sky, kSky);
    // Bands from pale to deep blue: a soft gradient in flat colour.
    constexpr int kBands = 8;
    // Each band is 161 high but placed 160 below the last, and that one unit of overlap hides
    // seams. The tint falls from 0.45 at the top to about 0.056 in the eighth band, close to plain
    // kSky, which shows below them. The float cast matters: i / kBands in whole numbers would be 0
    // for every band.
    for (int i = 0; i < kBands; ++i)
        Block(world, sky, "Sky Band", {0, -80.0f - 160.0f * i, 0}, 4000, 161,
              Tint(kSky, 0.45f * (1.0f - float(i) / kBands)), {0.5f, 1, 0});
    // Confetti tumbling slowly in the sky.
    struct Bit {
        Vec3 pos;
        // The side of the square, and its tilt about the z axis.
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
        // Each piece gets its own last value, from 1.7 to 3.54, so the pieces do not move in step.
        Bob(world, bit, 16, 1.7f + 0.23f * i);
    }
}

// Creates the toys before the chest, so the chest covers their lower parts and they seem to stick
// out of it. The order matters with the drawn chest and with the plain blocks alike.
void ToyChest(World& world, SceneObject* parent) {
    // Pieces peeking out of an open toy chest at the bottom of the screen.
    const bool drawn = SpriteExists("sprites/toy_box.svg");
    auto* chest = Rect(world, parent, "ToyChest", {0, 190, 0}, 560, 336, {0.5f, 0, 0});
    static const char* const kPieces[] = {"bluebox", "redbox", "yellowbox", "greenbox", "purplebox", "orangebox"};
    // Matched to kPieces by index, so both lists need the same six entries.
    static const Color kFallbacks[] = {{0.3f, 0.55f, 1, 1}, kRed, kSun, kGreen, kViolet, kOrange};
    for (int i = 0; i < 6; ++i) {
        // Spreads the toys from x = -200 to 200 in steps of 80. Odd ones stand at y = 136 and even
        // ones at 118, which breaks up the row.
        const float x = (i - 2.5f) * 80.0f, y = 122.0f + (i % 2 ? 14.0f : -4.0f);
        auto* toy = Toy(world, chest, kPieces[i], {x, y, 0}, 92, kFallbacks[i]);
        // The tilts repeat as -8, 0, 8.
        toy->localRotation.z = (i % 3 - 1) * 8.0f;
        Bob(world, toy, 10, 1.1f + 0.17f * i);
    }
    if (drawn) {
        Paint(Rect(world, chest, "Chest", {0, 0, 0}, 560, 336), kWhite, "sprites/toy_box.svg");
        return;
    }
    // Without the picture, two blocks stand in for the chest. The rim reaches up to 112 while an
    // even toy's lower edge is at 72, so about 40 units of it are hidden.
    Block(world, chest, "Chest", {0, -20, 0}, 500, 250, kRed);
    Block(world, chest, "Rim", {0, 84, 0}, 540, 56, kSun);
}

// The highest opened level where its file exists; until the levels are written, the test level.
int LevelToPlay() {
    // Missing player data and a stored 0 both give level 1, so the file lookup starts from a real
    // level number.
    const int opened = CoreData::instance ? std::max(1, CoreData::instance->GetOpendedLevel()) : 1;
    return Resources::Text("Levels/" + std::to_string(opened)) ? opened : 0;
}

// Leads to the scene named in the SceneTransition that shares its object with MenuScene. The map's
// back button uses the same pair of components to reach the title.
void PlayButton(World& world, SceneObject* parent, Vec3 pos) {
    auto* play = ToyButton(world, parent, "PlayButton", "Play", pos, 300, 110, kGreen, 56);
    auto* toLevel = play->gameObject->AddComponent<SceneTransition>();
    toLevel->scene = "Level";
    Ref<MenuScene> scene = play->gameObject->AddComponent<MenuScene>();
    play->m_OnClick.push_back(ClickSound);
    // The level is chosen when the button is pressed, not when it is built, so progress made since
    // then counts. The stage must be set before PlayButtonClick starts the scene change. Without a
    // StageLoader the press still changes the scene.
    play->m_OnClick.push_back([scene] {
        if (StageLoader::instance) {
            StageLoader::instance->Stage = LevelToPlay();
            StageLoader::instance->preloaded = false;  // a level file played before is left
        }
        if (scene) scene->PlayButtonClick();
    });
}

// The map is a later screen; this stands in for it: a heading, a path of level stones and a way back.
void MapPlaceholder(World& world, SceneObject* parent, const std::function<void(AnimatedButton&)>& bindBack) {
    Paint(parent, kMeadow);
    Block(world, parent, "Hills", {0, 300, 0}, 4000, 600, kMeadowHigh, {0.5f, 0, 0});
    auto* heading = Label(world, parent, "Heading", "Map", {0, -170, 0}, 600, 150, 120, kSun, 10);
    // Label takes no anchor, so it is set afterwards; the y of -170 then counts down from the top
    // edge instead of from the centre.
    heading->gameObject->GetComponent<RectTransform>()->anchor = {0.5f, 1, 0};
    auto* soon = Label(world, parent, "Soon", "The level map is on its way", {0, 40, 0}, 660, 50, 30, kInk);
    soon->gameObject->GetComponent<RectTransform>()->anchor = {0.5f, 0, 0};
    PlayButton(world, parent, {0, 330, 0});

    static const Vec3 kStones[] = {{-160, -330, 0}, {40, -210, 0}, {190, -60, 0}, {20, 80, 0}, {-170, 200, 0}};
    // Five levels leave four gaps, hence the i + 1. Each stone sits halfway: the first lies
    // between (-160, -330) and (40, -210), at (-60, -270). They are created before the levels, so
    // they lie behind them.
    for (int i = 0; i + 1 < 5; ++i)  // a stepping stone between each two levels
        Block(world, parent, "Path", Vec3::Lerp(kStones[i], kStones[i + 1], 0.5f), 24, 24, Tint(kWood, 0.6f));
    for (int i = 0; i < 5; ++i) {
        // The first stone is marked as current whatever the player has reached; no progress is
        // read here.
        const bool current = i == 0;
        auto* stone = Block(world, parent, "Level " + std::to_string(i + 1), kStones[i], 104, 104,
                            current ? kOrange : Tint(kWood, 0.45f));
        stone->localRotation.z = (i % 2 ? 6.0f : -6.0f);
        Label(world, stone, "Number", std::to_string(i + 1), {0, 0, 0}, 104, 104, 52, kWhite, 5);
        if (current && SpriteExists("sprites/star_gold.svg")) {
            auto* star = Rect(world, stone, "Star", {0, 95, 0}, 80, 80);
            Paint(star, kWhite, "sprites/star_gold.svg");
            Bob(world, star, 12, 0.9f);
        }
    }
    static const std::pair<const char*, Vec3> kToys[] = {
        {"toy_3", {250, -330, 0}}, {"toy_8", {-250, -80, 0}}, {"toy_12", {230, 170, 0}}, {"toy_15", {-270, -470, 0}}};
    // Toys without a picture are left out, so the white passed as their fallback colour does not
    // appear as blank squares.
    for (const auto& [toy, pos] : kToys)
        if (SpriteExists(std::string("sprites/") + toy + ".svg")) Toy(world, parent, toy, pos, 100, kWhite);

    auto* back = ToyButton(world, parent, "BackButton", "Title", {0, 130, 0}, 300, 110, kPink, 48, {0.5f, 0, 0});
    back->m_OnClick.push_back(ClickSound);
    // Called once while building, after the click sound is in the list, so the caller's action is
    // added behind the sound. The reference to bindBack is not kept.
    bindBack(*back);
}

// ---- the settings popup ----------------------------------------------------------------------

// Shows a switch's state on its button: the word and the colour follow what the button believes.
template <class SwitchButton>
class SwitchLook : public Component {
public:
    Ref<SwitchButton> button;
    Ref<Text> label;
    Ref<Image> face, shine, base;
    // Reads the switch on every update instead of waiting for a message, so the look follows m_on
    // whoever changes it. Without a button the last look simply stays. Each coloured part is
    // optional and is checked on its own.
    void Update() override {
        if (!button) return;
        const bool on = button->m_on;
        if (label) label->text = on ? "On" : "Off";
        // One colour sets all three parts: the face takes it as it is, the shine a paler tint and
        // the base a darker shade, so they change together.
        const Color c = on ? kGreen : kStone;
        if (face) face->color = c;
        if (shine) shine->color = Tint(c, 0.35f);
        if (base) base->color = Shade(c, 0.68f);
    }
};

// Builds one labelled switch for SoundButton or MusicButton; the type must offer m_on,
// m_spriteSwapper and Press. The name is used for the object names and to pick the pictures, so it
// is not free text like the label.
template <class SwitchButton>
void SwitchRow(World& world, SceneObject* card, const std::string& name, const std::string& text, float y,
               const Ref<UISettingsPopup>& settings) {
    auto* row = Rect(world, card, name + "Row", {0, y, 0}, 460, 100);
    Label(world, row, "Label", text, {-100, 0, 0}, 240, 90, 44, kInk)->alignment = Text::Align::Left;
    auto* press = ToyButton(world, row, name + "Button", "On", {130, 0, 0}, 170, 90, kGreen, 40);
    SceneObject* o = press->gameObject;

    auto* icon = Rect(world, o, "Icon", {-52, 5, 0}, 56, 56);
    auto* iconImage = Paint(icon, kWhite);
    auto* swapper = icon->AddComponent<SpriteSwapper>();
    // Any name other than "Sound" gets the music pictures, so a third kind of switch would need
    // its own case here.
    const std::string lower = name == "Sound" ? "sound" : "music";
    const Sprite on{"sprites/" + lower + "_on.svg", 1, 1}, off{"sprites/" + lower + "_off.svg", 1, 1};
    // The switch's pictures where the art has them; otherwise the word and the colour say it.
    if (SpriteExists(on.path) && SpriteExists(off.path)) {
        swapper->enabledSprite = on;
        swapper->disabledSprite = off;
        iconImage->sprite = on;
        // Makes room for the icon, which takes up x = -80 to -24 on the left of the button.
        o->FindChild("Label")->localPosition.x = 30;
    } else {
        // Just the picture's object is switched off. The swapper on it is still handed to the
        // switch below, so that field is filled either way.
        icon->SetActive(false);
    }

    auto* button = o->AddComponent<SwitchButton>();
    button->m_spriteSwapper = swapper;
    auto* look = o->AddComponent<SwitchLook<SwitchButton>>();
    look->button = button;
    // These lookups rely on the child names ToyButton gives its parts, with "Shine" inside "Face".
    // The results are used unchecked, so a renamed part there would break this code.
    look->label = o->FindChild("Label")->GetComponent<Text>();
    look->face = o->FindChild("Face")->GetComponent<Image>();
    look->shine = o->FindChild("Face")->FindChild("Shine")->GetComponent<Image>();
    look->base = o->GetComponent<Image>();

    // One press changes the stored switch once and shows the matching picture.
    Ref<SwitchButton> b = button;
    // Added before the handler that flips the switch, so the click sound is requested while the
    // old setting still holds.
    press->m_OnClick.push_back([settings] {
        if (settings) settings->ButtonClickAudio();
    });
    press->m_OnClick.push_back([b] {
        if (b) b->Press();
    });
}

void BuildSettingsPopup(SceneObject& root) {
    World& world = *root.world();
    auto* rect = root.AddComponent<RectTransform>();
    rect->width = 580;
    rect->height = 620;
    auto* frame = root.AddComponent<Image>();  // catches presses so they do not reach the screen behind
    frame->color = kPink;

    // Leaves a border of the pink frame about 16 units wide at the sides and 15 at the bottom. The
    // ribbon covers the gap above, its upper edge level with the frame's at 310.
    auto* card = Block(world, &root, "Card", {0, -30, 0}, 548, 530, kCream);
    Block(world, &root, "Ribbon", {0, 262, 0}, 440, 96, kOrange);
    Label(world, &root, "Title", "Settings", {0, 264, 0}, 420, 90, 54, kWhite, 5);

    auto* popup = root.AddComponent<Popup>();
    AddPopupClips(root);

    auto* toMap = root.AddComponent<SceneTransition>();
    toMap->scene = "Map";
    // Created before the rows, because each switch row keeps a Ref to it for the click sound.
    auto* settings = root.AddComponent<UISettingsPopup>();
    settings->toMap = toMap;
    Ref<UISettingsPopup> s = settings;
    Ref<Popup> p = popup;

    SwitchRow<SoundButton>(world, card, "Sound", "Sound", 140, s);
    SwitchRow<MusicButton>(world, card, "Music", "Music", 20, s);

    auto* goToMap = ToyButton(world, card, "GoToMapButton", "Go to map", {0, -140, 0}, 380, 120, kGreen, 50);
    goToMap->m_OnClick.push_back([s] {
        if (s) s->GoToMap();
    });
    auto* close = ToyButton(world, &root, "CloseButton", "X", {265, 285, 0}, 96, 96, kRed, 50);
    // Two handlers share this button: the settings component is told first, and then the popup
    // closes. Added the other way round, the settings would hear of it only after the closing had
    // begun.
    close->m_OnClick.push_back([s] {
        if (s) s->CloseButtonClick();
    });
    close->m_OnClick.push_back([p] {
        if (p) p->Close();
    });
}

// ---- scenes ----------------------------------------------------------------------------------

void BuildTitle(World& world) {
    CreateEventSystem(world);
    CreateProcessObjects(world);
    CreateCamera(world);
    auto* canvas = CreateMainCanvas(world);
    Sky(world, canvas);

    auto* menu = Stretched(world, canvas, "MenuCanvas");
    auto* title = Label(world, menu, "GameName", "Tapfall", {0, 380, 0}, 700, 190, 150, kSun, 12);
    Bob(world, title->gameObject, 12, 1.8f);
    Label(world, menu, "Tagline", "Tap the toys, clear the board!", {0, 255, 0}, 680, 60, 38, kInk);
    ToyChest(world, menu);

    auto* play = ToyButton(world, menu, "PlayButton", "Play", {0, -20, 0}, 400, 160, kGreen, 80);
    auto* playAnimator = play->gameObject->GetComponent<Animator>();
    // A slow breath invites the first tap.
    playAnimator->clips["Idle"] = {1.6f,
                                   [](SceneObject& o, float p) {
                                       // The scale rises to 1.04 a quarter of the way through,
                                       // falls to 0.96 at three quarters and ends at 1 again, so
                                       // the loop restarts without a jump.
                                       const float s = 1.0f + 0.04f * std::sin(2 * kPi * p);
                                       o.localScale = {s, s, 1};
                                   },
                                   "Idle"};
    // Names "Idle" because this button rests in its breathing clip; the map's level buttons and
    // booster slots pass "Normal" here instead.
    playAnimator->clips["Pressed"] = PressedClip("Idle");
    playAnimator->entryState = "Idle";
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

    auto* map = Stretched(world, canvas, "MapCanvas");
    auto* extra = Stretched(world, canvas, "AdditionalCanvas");
    SettingsButton(world, extra, {-145, -70, 0}, {1, 1, 0});
    // The map and its settings button start hidden together, leaving the menu as the one visible
    // layer.
    map->SetActive(false);
    extra->SetActive(false);

    auto* controller = world.CreateObject("MenuController")->AddComponent<MenuController>();
    controller->menucanvas = menu;
    controller->mapCanvas = map;
    controller->AdditionalCanvas = extra;
    Ref<SceneObject> menuRef = menu, mapRef = map, extraRef = extra;
    // In the title scene, going back just swaps layers: the map and the extra button go off and
    // the menu comes on, with no scene change. The layers are captured as Refs by value, since the
    // local pointers are gone by the time of a press.
    MapPlaceholder(world, map, [menuRef, mapRef, extraRef](AnimatedButton& back) {
        back.m_OnClick.push_back([menuRef, mapRef, extraRef] {
            if (mapRef) mapRef->SetActive(false);
            if (extraRef) extraRef->SetActive(false);
            if (menuRef) menuRef->SetActive(true);
        });
    });
}

void BuildMap(World& world) {
    CreateEventSystem(world);
    CreateProcessObjects(world);
    CreateCamera(world);
    auto* canvas = CreateMainCanvas(world);
    auto* map = Stretched(world, canvas, "MapCanvas");
    MapPlaceholder(world, map, [](AnimatedButton& back) {
        // The map scene has no menu layer to return to, so its back button loads the title.
        // MenuScene's PlayButtonClick is reused for this, although the button leads back.
        auto* toTitle = back.gameObject->AddComponent<SceneTransition>();
        toTitle->scene = "Title";
        Ref<MenuScene> scene = back.gameObject->AddComponent<MenuScene>();
        back.m_OnClick.push_back([scene] {
            if (scene) scene->PlayButtonClick();
        });
    });
    // Placed on the main canvas after the map layer, so it lies on top, in the upper right corner.
    SettingsButton(world, canvas, {-145, -70, 0}, {1, 1, 0});
}
}  // namespace

// The scene names must match the strings given to SceneTransition, and the popup path is the
// constant SettingsButton looks up.
void RegisterMenuScenes() {
    Resources::RegisterTemplate(kSettingsPopup, BuildSettingsPopup);
    World::RegisterScene("Title", BuildTitle);
    World::RegisterScene("Map", BuildMap);
}
