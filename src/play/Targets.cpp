// Counting against the level's four targets: each counted unit takes one slot's count down at
// once and sends an object flying to that slot's icon on the panel, whose label follows on landing.
#include <array>
#include <cmath>

#include "blast/BlastEffects.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/TargetKind.h"
#include "board/Waffle.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Item.h"
#include "model/PieceKinds.h"
#include "platform/Canvas.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "play/UITarget.h"

namespace {
struct Slot {
    TARGET_TYPE StageLoader::*type;
    int StageLoader::*colour;
    int StageLoader::*amount;
    int itemGrid::*left;
    Ref<SceneObject> itemGrid::*landing;
};
constexpr std::array<Slot, 4> kSlots{{
    {&StageLoader::target1Type, &StageLoader::target1Color, &StageLoader::target1Amount, &itemGrid::target1Left,
     &itemGrid::target1},
    {&StageLoader::target2Type, &StageLoader::target2Color, &StageLoader::target2Amount, &itemGrid::target2Left,
     &itemGrid::target2},
    {&StageLoader::target3Type, &StageLoader::target3Color, &StageLoader::target3Amount, &itemGrid::target3Left,
     &itemGrid::target3},
    {&StageLoader::target4Type, &StageLoader::target4Color, &StageLoader::target4Amount, &itemGrid::target4Left,
     &itemGrid::target4},
}};

bool Contains(const std::vector<int>& list, int value) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

// A smooth curve through three keys, level at both ends: X or Y of a flight over its time.
struct FlightCurve {
    float t1, t2;  // times of the middle and last keys; the first is at 0
    float v0, v1, v2;

    float operator()(float t) const {
        if (t <= 0) return v0;
        if (t >= t2) return v2;
        const float middleSlope = (v2 - v0) / t2;
        return t < t1 ? Hermite(v0, 0, v1, middleSlope, t1, t) : Hermite(v1, middleSlope, v2, 0, t2 - t1, t - t1);
    }
    static float Hermite(float a, float slopeA, float b, float slopeB, float span, float t) {
        const float s = t / span, s2 = s * s, s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * a + (s3 - 2 * s2 + s) * span * slopeA + (-2 * s3 + 3 * s2) * b +
               (s3 - s2) * span * slopeB;
    }
};

constexpr float kFlightCurveEnd = 0.4f;
}  // namespace

// ---- Counting ----

bool HasTarget(const StageLoader& level, TARGET_TYPE kind) {
    for (const Slot& slot : kSlots)
        if (level.*slot.type == kind) return true;
    return false;
}

std::array<TargetSlot, 4> TargetSlots(const itemGrid& board) {
    std::array<TargetSlot, 4> slots{};
    const StageLoader* level = StageLoader::instance.get();
    if (!level) return slots;
    for (size_t n = 0; n < kSlots.size(); ++n)
        slots[n] = {level->*kSlots[n].type, level->*kSlots[n].colour, level->*kSlots[n].amount, board.*kSlots[n].left};
    return slots;
}

void itemGrid::CollectItem(Item* item) {
    if (!item) return;
    const TARGET_TYPE kind = CountedAs(*item);
    if (kind != TARGET_TYPE::NONE) CountInSlot(kind, item->color, item->gameObject->position());
}

void itemGrid::CollectWaffle(Waffle* waffle) {
    if (waffle) CountInSlot(TARGET_TYPE::WAFFLE, 0, waffle->gameObject->position());
}

void itemGrid::CollectCage(Cage* cage) {
    if (cage) CountInSlot(TARGET_TYPE::LOCK, 0, cage->gameObject->position());
}

// One per call: further collectibles at exits wait for the next cascade routine.
bool itemGrid::CollectCollectible() {
    const StageLoader* level = StageLoader::instance.get();
    if (!level) return false;
    if (!HasTarget(*level, TARGET_TYPE::COLLECTIBLE)) return false;
    for (const Ref<Node>& cell : nodes) {
        Item* piece = cell ? cell->item.get() : nullptr;
        if (!piece || !piece->IsCollectible()) continue;
        const bool atExit = (cell->i == level->row - 1 && Contains(level->collectibleCollectColumnMarkers, cell->j)) ||
                            Contains(level->collectibleCollectNodeMarkers, cell->j + cell->i * level->column);
        if (!atExit || !CountInSlot(TARGET_TYPE::COLLECTIBLE, piece->color, piece->gameObject->position())) continue;
        piece->Destroy(true);
        return true;
    }
    return false;
}

// The slot choice: the first slot of the unit's kind (and colour, where it matters) with some left.
bool itemGrid::CountInSlot(TARGET_TYPE kind, int colour, Vec3 from) {
    const StageLoader* level = StageLoader::instance.get();
    const TargetKind* look = FindTargetKind(kind);
    if (!level || !look) return false;
    for (size_t n = 0; n < kSlots.size(); ++n) {
        const Slot& slot = kSlots[n];
        if (level->*slot.type != kind || (look->byColour && level->*slot.colour != colour) || this->*slot.left <= 0)
            continue;
        this->*slot.left -= 1;
        SceneObject* flight = world().CreateObject(look->flightName);
        flight->SetPosition(from);
        auto* sprite = flight->AddComponent<SpriteRenderer>();
        sprite->sortingLayerName = "On Top UI";
        const std::string picture = look->PicturePath(colour);
        if (!picture.empty()) sprite->sprite = FlightSprite(picture);
        flight->localScale = {look->scale, look->scale, 1};
        StartRoutine(CollectItemAnim(flight, static_cast<int>(n) + 1));
        return true;
    }
    return false;
}

Sprite itemGrid::FlightSprite(const std::string& path) {
    auto found = flightSprites_.find(path);
    if (found == flightSprites_.end()) found = flightSprites_.emplace(path, BlastEffects::TemplateSprite(path)).first;
    return found->second;
}

// ---- The flight ----

Routine itemGrid::CollectItemAnim(Ref<SceneObject> item, int order) {
    // Counted from the moment it exists, so that a decision polling the flights right after a
    // collection waits for this one too; the pace counts only flights already under way.
    flyingItems += 1;
    co_await FixedStep();
    airborne_ += 1;
    const Ref<SceneObject>& landing = this->*kSlots[static_cast<size_t>(order - 1)].landing;
    const Vec3 from = item ? item->position() : Vec3::zero();
    const Vec3 to = landing ? UiWorldPoint(landing.get()) : from;
    const float swayX = Random::Range(-2.0f, 2.0f);
    const float swayY = Random::Range(-1.0f, 0.0f);
    const FlightCurve x{0.2f, kFlightCurveEnd, from.x, from.x + swayX, to.x};
    const FlightCurve y{0.2f, kFlightCurveEnd, from.y, from.y + swayY, to.y};

    const double t0 = world().time();
    const float speed = static_cast<float>(airborne_) * 0.25f + 2.0f;  // later flights go slower
    for (float d = 0; d < kFlightCurveEnd;) {
        d = static_cast<float>(world().time() - t0) / speed;
        if (item) item->SetPosition({x(d), y(d), 0});
        co_await FixedStep();
    }
    BlastEffects::Play(&SFXManager::CollectTargetAudio);
    if (UITarget) UITarget->UpdateTargetAmount(order);
    if (item) world().Destroy(item.get());
    airborne_ -= 1;
    flyingItems -= 1;
}
