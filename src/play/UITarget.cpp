/*
 * Fills the target panel from the loaded level, then counts it down one landing at a time. A table
 * of member pointers pairs the widgets of a slot with the StageLoader fields that describe its
 * target, so the set-up and the countdown treat all four slots alike. Start has to come first: it
 * writes the amounts as label text, and UpdateTargetAmount reads the number back from that text,
 * since no separate counter is kept here.
 */
#include "play/UITarget.h"

#include <array>
#include <charconv>
#include <string>

#include "blast/BlastEffects.h"
#include "board/TargetKind.h"
#include "level/StageLoader.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

namespace {
struct SlotFields {
    Ref<Image> UITarget::*icon;
    Ref<Text> UITarget::*amount;
    Ref<Image> UITarget::*tick;
    TARGET_TYPE StageLoader::*type;
    int StageLoader::*count;
    int StageLoader::*colour;
};
// Row order is slot order: UpdateTargetAmount(1) uses row 0, so swapping rows would tick off the
// wrong target.
constexpr std::array<SlotFields, 4> kSlots{{
    {&UITarget::target1, &UITarget::target1Amount, &UITarget::target1Tick, &StageLoader::target1Type,
     &StageLoader::target1Amount, &StageLoader::target1Color},
    {&UITarget::target2, &UITarget::target2Amount, &UITarget::target2Tick, &StageLoader::target2Type,
     &StageLoader::target2Amount, &StageLoader::target2Color},
    {&UITarget::target3, &UITarget::target3Amount, &UITarget::target3Tick, &StageLoader::target3Type,
     &StageLoader::target3Amount, &StageLoader::target3Color},
    {&UITarget::target4, &UITarget::target4Amount, &UITarget::target4Tick, &StageLoader::target4Type,
     &StageLoader::target4Amount, &StageLoader::target4Color},
}};

template <class T>
void SetActive(const Ref<T>& element, bool active) {
    if (element) element->gameObject->SetActive(active);
}

// Text that does not begin with a number, an empty label included, reads as 0.
int ReadInt(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
}  // namespace

void UITarget::Start() {
    const StageLoader* level = StageLoader::instance.get();
    bool anyShown = false;
    for (const SlotFields& slot : kSlots) {
        const Ref<Image>& icon = this->*slot.icon;
        // Without a level, or with a type that has no target kind, the slot counts as unused and
        // is hidden.
        const TargetKind* kind = level ? FindTargetKind(level->*slot.type) : nullptr;
        if (!kind) {
            // The slot's group goes: the icon's parent holds its icon, amount and tick.
            if (icon) {
                SceneObject* group = icon->gameObject->parent();
                (group ? group : icon->gameObject)->SetActive(false);
            }
            continue;
        }
        anyShown = true;
        SetActive(icon, true);
        SetActive(this->*slot.amount, true);
        SetActive(this->*slot.tick, false);
        if (icon) {
            const Sprite picture = BlastEffects::TemplateSprite(kind->PicturePath(level->*slot.colour));
            // When no picture is found the icon keeps the sprite it already has.
            if (!picture.empty()) icon->sprite = picture;
            if (kind->scalesIcon) icon->gameObject->localScale = {kind->scale, kind->scale, 1};
        }
        if (const Ref<Text>& amount = this->*slot.amount) amount->text = std::to_string(level->*slot.count);
    }
    // A level of points alone has nothing to count here, and an empty panel looks broken.
    if (!anyShown) gameObject->SetActive(false);
}

void UITarget::UpdateTargetAmount(int target) {
    if (target < 1 || target > static_cast<int>(kSlots.size())) return;
    const SlotFields& slot = kSlots[static_cast<size_t>(target - 1)];
    const Ref<Text>& amount = this->*slot.amount;
    if (!amount) return;
    const int left = ReadInt(amount->text) - 1;
    amount->text = std::to_string(left);
    // A label of "1" becomes "0" here and gives way to the tick; a landing beyond that only lowers
    // the hidden number, and the tick stays.
    if (left <= 0) {
        SetActive(amount, false);
        SetActive(this->*slot.tick, true);
    }
}
