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
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "tutorial/HelpPopup.h"
#include "tutorial/StepFocus.h"
#include "tutorial/StepTable.h"

namespace {

using kit::Entry;
using On = StepFocus::On;

constexpr Color kInk{0.23f, 0.14f, 0.35f, 1};
constexpr Color kDim{0.04f, 0.02f, 0.10f, 0.62f};
constexpr Color kNextFace{0.37f, 0.78f, 0.39f, 1};
constexpr Color kSkipFace{0.93f, 0.37f, 0.40f, 1};
// Asks the booster table for the button's name, so the tutorial holds no second copy that could
// drift from it. A type without an entry gives an empty name instead of reading through a null
// pointer.
std::string ButtonOf(BOOSTER_TYPE type) {
    const BoosterKind* kind = FindBooster(type);
    return kind ? kind->buttonName : "";
}

// Makes a rectangle that answers to presses in the role given by kind: Mask, Skip or Next. It adds
// no picture; the caller paints the returned object.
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
        focus->object = look.booster != BOOSTER_TYPE::NONE ? ButtonOf(look.booster) : std::string(look.object);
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

        // The sentence inside the stitched border, clear of the sparkles in two corners.
        auto* panel = kit::Rect(world, &root, "Panel", {0, 0, 0}, 620, 280);
        kit::Paint(panel, kit::kWhite, "sprites/hint_panel.svg")->preserveAspect = false;
        kit::Label(world, panel, "Hint", look.text, {0, 45, 0}, 480, 130, 32, kInk);
        auto* skip =
            Control(world, panel, "SkipButton", {look.next ? -150.0f : 0.0f, -80, 0}, 175, 56, HelpControl::Kind::Skip);
        kit::Paint(skip, kSkipFace, "sprites/tutorial_button.svg")->raycastTarget = true;
        kit::Label(world, skip, "SkipLabel", look.skip, {0, 2, 0}, 160, 50, 28, kit::kWhite, 2);
        if (look.next) {
            auto* next = Control(world, panel, "NextButton", {150, -80, 0}, 200, 64, HelpControl::Kind::Next);
            kit::Paint(next, kNextFace, "sprites/tutorial_button.svg")->raycastTarget = true;
            kit::Label(world, next, "NextLabel", "Next", {0, 2, 0}, 190, 54, 32, kit::kWhite, 2);
        }
        focus->panel = panel;
    };
}

}  // namespace

void RegisterHelpTemplates() {
    for (const TutorialStep& row : TutorialSteps()) Resources::RegisterTemplate(row.path(), StepTemplate(row.look));
}
