// The tutorial's steps: each lights what it teaches on this very board (a group, a special piece,
// a cage, a button), points at it with a nodding arrow, says it in one sentence and offers a way
// out. A step that must take the player's first tap dims the rest of the screen and swallows
// presses there; a step that stays for the whole level dims nothing and lets every tap through.
#include <string>

#include "board/Node.h"
#include "boosters/BoosterKinds.h"
#include "content/SceneKit.h"
#include "content/TemplateKit.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "tutorial/HelpPopup.h"
#include "tutorial/StepFocus.h"

namespace {

using kit::Entry;
using On = StepFocus::On;

constexpr Color kInk{0.23f, 0.14f, 0.35f, 1};
constexpr Color kDim{0.04f, 0.02f, 0.10f, 0.62f};
constexpr Color kNextFace{0.37f, 0.78f, 0.39f, 1};
constexpr Color kSkipFace{0.93f, 0.37f, 0.40f, 1};
constexpr int kRed = 5, kBlue = 1;

bool LineBreaker(const Node& n) {
    return n.item && (Item::IsColumnBreaker(n.item->type) || Item::IsRowBreaker(n.item->type));
}
bool Bomb(const Node& n) { return n.item && Item::IsBombBreaker(n.item->type); }
bool XBreaker(const Node& n) { return n.item && Item::IsXBreaker(n.item->type); }
bool Cone(const Node& n) { return n.item && n.item->type == ITEM_TYPE::ITEM_COLORCONE; }
bool Caged(const Node& n) { return static_cast<bool>(n.cage); }
bool Mine(const Node& n) {
    return n.item && n.item->type >= ITEM_TYPE::MINE_1_LAYER && n.item->type <= ITEM_TYPE::MINE_5_LAYER;
}
bool RockCandy(const Node& n) { return n.item && n.item->IsRockCandy(); }
bool Toy(const Node& n) { return n.item && n.item->IsCollectible(); }
bool Marshmallow(const Node& n) { return n.item && n.item->IsMarshmallow(); }
bool Waffled(const Node& n) { return static_cast<bool>(n.waffle); }

std::string ButtonOf(BOOSTER_TYPE type) {
    const BoosterKind* kind = FindBooster(type);
    return kind ? kind->buttonName : "";
}

struct StepLook {
    const char* text;
    On on = On::Nothing;
    bool (*piece)(const Node&) = nullptr;
    int most = 1;
    int colour = 0;
    std::string object;
    bool mask = false;          // dim the rest and swallow presses there
    bool next = false;          // the next control (levels 1 and 13)
    bool replaces = false;      // hides the steps shown before it
    const char* skip = "Skip";  // the skip control's word
    bool secondArrow = false;   // level 25's second step points at two pieces
    bool needsArmed = false;    // its tap is the taught booster's: a plain tap does not count
};

SceneObject* Control(World& world, SceneObject* parent, const char* name, Vec3 pos, float w, float h,
                     HelpControl::Kind kind) {
    auto* o = kit::Rect(world, parent, name, pos, w, h);
    o->AddComponent<HelpControl>()->kind = kind;
    return o;
}

kit::Build StepTemplate(StepLook look) {
    return [look](SceneObject& root) {
        World& world = *root.world();
        auto* popup = root.AddComponent<HelpPopup>();
        auto* focus = root.AddComponent<StepFocus>();
        focus->on = look.on;
        focus->piece = look.piece;
        focus->most = look.most;
        focus->colour = look.colour;
        focus->object = look.object;
        focus->replacesEarlier = look.replaces;
        focus->dims = look.mask;
        focus->dimColour = kDim;
        focus->needsArmed = look.needsArmed;
        focus->hasNext = look.next;

        auto* holder = world.CreateObject("Pointer", &root);
        auto* arrow = kit::Rect(world, holder, "Arrow", {0, 0, 0}, 72, 96);
        kit::Paint(arrow, kit::kWhite, "sprites/tutorial_arrow.svg");
        popup->arrow = arrow;
        if (look.secondArrow) {
            auto* second = kit::Rect(world, holder, "Arrow2", {90, 0, 0}, 72, 96);
            kit::Paint(second, kit::kWhite, "sprites/tutorial_arrow.svg");
        }
        focus->hand = holder;

        auto* panel = kit::Rect(world, &root, "Panel", {0, 0, 0}, 600, 220);
        kit::Paint(panel, kit::kWhite, "sprites/hint_panel.svg");
        kit::Label(world, panel, "Hint", look.text, {0, 32, 0}, 540, 124, 32, kInk);
        auto* skip =
            Control(world, panel, "SkipButton", {look.next ? -150.0f : 0.0f, -62, 0}, 175, 56, HelpControl::Kind::Skip);
        kit::Paint(skip, kSkipFace, "sprites/tutorial_button.svg")->raycastTarget = true;
        kit::Label(world, skip, "SkipLabel", look.skip, {0, 2, 0}, 160, 50, 28, kit::kWhite, 2);
        if (look.next) {
            auto* next = Control(world, panel, "NextButton", {150, -62, 0}, 200, 64, HelpControl::Kind::Next);
            kit::Paint(next, kNextFace, "sprites/tutorial_button.svg")->raycastTarget = true;
            kit::Label(world, next, "NextLabel", "Next", {0, 2, 0}, 190, 54, 32, kit::kWhite, 2);
        }
        focus->panel = panel;
    };
}

const std::string kTargets = "TargetPanel";

std::vector<Entry> Steps() {
    using C = Configuration;
    const std::string single = ButtonOf(BOOSTER_TYPE::SINGLE_BREAKER), row = ButtonOf(BOOSTER_TYPE::ROW_BREAKER),
                      column = ButtonOf(BOOSTER_TYPE::COLUMN_BREAKER),
                      rainbow = ButtonOf(BOOSTER_TYPE::RAINBOW_BREAKER), oven = ButtonOf(BOOSTER_TYPE::OVEN_BREAKER);
    return {
        {&C::Level1Step1, StepTemplate({.text = "Tap two or more touching pieces of one colour to clear them",
                                        .on = On::Group,
                                        .colour = kRed,
                                        .mask = true,
                                        .next = true})},
        {&C::Level1Step2, StepTemplate({.text = "Go on: tap the lit group! Every tap uses one move",
                                        .on = On::Group,
                                        .colour = kRed,
                                        .mask = true})},
        {&C::Level1Step3, StepTemplate({.text = "Clear the pieces shown up here before your moves run out",
                                        .on = On::Object,
                                        .object = kTargets,
                                        .replaces = true,
                                        .skip = "OK"})},
        {&C::Level2Step1, StepTemplate({.text = "A group of five leaves a line breaker: tap it to clear its whole line",
                                        .on = On::Pieces,
                                        .piece = LineBreaker,
                                        .mask = true})},
        {&C::Level2Step2, StepTemplate({.text = "Here is another line breaker. Tap it too!",
                                        .on = On::Pieces,
                                        .piece = LineBreaker,
                                        .replaces = true})},
        {&C::Level2Step3, StepTemplate({.text = "Clear a group of exactly five to make a line breaker of your own",
                                        .replaces = true,
                                        .skip = "OK"})},
        {&C::Level3Step1,
         StepTemplate(
             {.text = "Tap the bomb: it blasts every piece around it", .on = On::Pieces, .piece = Bomb, .mask = true})},
        {&C::Level3Step2, StepTemplate({.text = "A group of six leaves a bomb", .replaces = true})},
        {&C::Level3Step3, StepTemplate({.text = "Tap the X breaker: it clears both diagonals",
                                        .on = On::Pieces,
                                        .piece = XBreaker,
                                        .replaces = true})},
        {&C::Level3Step4, StepTemplate({.text = "A group of seven or more leaves an X breaker", .replaces = true})},
        {&C::Level3Step5, StepTemplate({.text = "Six make a bomb, seven or more an X breaker: make them and use them",
                                        .replaces = true,
                                        .skip = "OK"})},
        {&C::Level4Step1, StepTemplate({.text = "Tap the colour cone to clear every piece of one colour",
                                        .on = On::Pieces,
                                        .piece = Cone,
                                        .mask = true})},
        {&C::Level4Step2, StepTemplate({.text = "A standing group of ten or more turns into a colour cone when cleared",
                                        .replaces = true})},
        {&C::Level4Step3,
         StepTemplate({.text = "Look for big groups: ten or more make a colour cone", .replaces = true, .skip = "OK"})},
        {&C::Level5Step1, StepTemplate({.text = "Tap this breaker: its blast reaches the others and sets them off too",
                                        .on = On::Chain,
                                        .mask = true})},
        {&C::Level5Step2,
         StepTemplate(
             {.text = "A blast that reaches another breaker sets it off too", .replaces = true, .skip = "OK"})},
        {&C::Level6Step1, StepTemplate({.text = "A caged piece can't fall: clear it in a group to open the cage",
                                        .on = On::Pieces,
                                        .piece = Caged,
                                        .skip = "OK"})},
        {&C::Level7Step1, StepTemplate({.text = "The single breaker clears any one piece: tap it",
                                        .on = On::Object,
                                        .object = single,
                                        .mask = true})},
        {&C::Level7Step2, StepTemplate({.text = "Now tap a caged piece in a corner to clear it",
                                        .on = On::Pieces,
                                        .piece = Caged,
                                        .mask = true,
                                        .needsArmed = true})},
        {&C::Level9Step1, StepTemplate({.text = "Toy mines lose a layer each time a piece next to them is cleared",
                                        .on = On::Pieces,
                                        .piece = Mine,
                                        .skip = "OK"})},
        {&C::Level10BeginStep1, StepTemplate({.text = "Tick +5 moves before you start when a level is tight",
                                              .on = On::Object,
                                              .object = "BeginBooster1Button",
                                              .mask = true})},
        {&C::Level12Step1,
         StepTemplate(
             {.text = "The row breaker clears a whole row: tap it", .on = On::Object, .object = row, .mask = true})},
        {&C::Level12Step2, StepTemplate({.text = "Aim it at the row of toy mines",
                                         .on = On::Pieces,
                                         .piece = Mine,
                                         .mask = true,
                                         .needsArmed = true})},
        {&C::Level13Step1, StepTemplate({.text = "Bring the toy down into a toy box at the bottom",
                                         .on = On::Pieces,
                                         .piece = Toy,
                                         .mask = true,
                                         .next = true})},
        {&C::Level13Step2,
         StepTemplate(
             {.text = "Clear the pieces under a toy so it falls", .on = On::Pieces, .piece = Toy, .skip = "OK"})},
        {&C::Level15Step1, StepTemplate({.text = "The column breaker clears a whole column: tap it",
                                         .on = On::Object,
                                         .object = column,
                                         .mask = true})},
        {&C::Level15Step2, StepTemplate({.text = "Aim it down the column of toy mines",
                                         .on = On::Pieces,
                                         .piece = Mine,
                                         .mask = true,
                                         .needsArmed = true})},
        {&C::Level16Step1,
         StepTemplate({.text = "A rock candy breaks when a piece of its own colour next to it is cleared",
                       .on = On::Pieces,
                       .piece = RockCandy,
                       .skip = "OK"})},
        {&C::Level18Step1, StepTemplate({.text = "The rainbow clears every piece of one colour: tap it",
                                         .on = On::Object,
                                         .object = rainbow,
                                         .mask = true})},
        {&C::Level18Step2, StepTemplate({.text = "Tap a blue piece: just what a big blue target needs",
                                         .on = On::Group,
                                         .colour = kBlue,
                                         .mask = true,
                                         .needsArmed = true})},
        {&C::Level20BeginStep1, StepTemplate({.text = "Tick the colour cone to start with one on the board",
                                              .on = On::Object,
                                              .object = "BeginBooster2Button",
                                              .mask = true})},
        {&C::Level23BeginStep1, StepTemplate({.text = "Tick the bomb to start with one, right beside the toy mines",
                                              .on = On::Object,
                                              .object = "BeginBooster3Button",
                                              .mask = true})},
        {&C::Level25Step1,
         StepTemplate({.text = "The oven swaps two pieces: tap it", .on = On::Object, .object = oven, .mask = true})},
        {&C::Level25Step2, StepTemplate({.text = "Tap two pieces to swap them: bring a colour next to its rock candy",
                                         .on = On::Pieces,
                                         .piece = RockCandy,
                                         .mask = false,
                                         .secondArrow = true})},
        {&C::Level31Step1,
         StepTemplate({.text = "Rocket toys appear at the bottom and join groups of their own colour", .skip = "OK"})},
        {&C::Level61Step1, StepTemplate({.text = "Marshmallows break when a group next to them is cleared",
                                         .on = On::Pieces,
                                         .piece = Marshmallow,
                                         .skip = "OK"})},
        {&C::Level76Step1,
         StepTemplate({.text = "Waffles lie under the pieces: clear the piece on top to crack a layer",
                       .on = On::Pieces,
                       .piece = Waffled,
                       .skip = "OK"})},
    };
}

}  // namespace

void RegisterHelpTemplates() {
    static const std::vector<Entry> steps = Steps();
    kit::Register(steps);
}
