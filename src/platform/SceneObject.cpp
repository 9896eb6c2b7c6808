/*
 * Keeps scene objects in an ownership tree and converts positions between local and world space
 * along it. An attached object is owned by one list, its parent's children or the world's roots,
 * and SetParent moves that ownership from list to list. Each move bumps the shared activation
 * epoch, so cached active states are worked out afresh. World positions are not stored: they are
 * computed through the parents, and setting one writes a local position.
 */
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns v counter-clockwise about z: (1, 0) by 90 degrees becomes (0, 1), up to rounding.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

SceneObject::SceneObject(World* world, std::string n) : name(std::move(n)), world_(world) {
    // Serials rise with creation, so World::MadeInAside can tell newer objects from older ones by
    // comparing against a saved counter.
    if (world_) serial_ = world_->nextSerial_++;
}

SceneObject::~SceneObject() {
    // Children first, then own components: mirrors how they were attached.
    children_.clear();
    components_.clear();
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Both the back pointer and the ownership must be in place before Register, which may run
    // Awake at once.
    raw->gameObject = this;
    components_.push_back(std::move(c));
    world_->Register(raw);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

// The caller receives ownership, so dropping the result destroys the object and its subtree.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    ++activationEpoch_;
    return self;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before detaching, because position() goes through the old parent.
    const Vec3 worldPos = position();
    auto self = DetachFromParent();
    if (!self) return;
    parent_ = newParent;
    ++activationEpoch_;
    (newParent ? newParent->children_ : world_->roots_).push_back(std::move(self));
    if (newParent) dontDestroyOnLoad_ = false;
    if (worldPositionStays) SetPosition(worldPos);
}

int SceneObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    int from = GetSiblingIndex();
    if (from < 0) return;
    // The index counts after the removal: moving a to 2 in [a, b, c] leaves [b, c], and inserting
    // at 2 gives [b, c, a].
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Scale, then turn, then shift, and on to the parent: (1, 0) with scale 2, rotation 90 and
// position (5, 0) becomes (5, 2).
Vec3 SceneObject::TransformPoint(Vec3 local) const {
    Vec3 p = Rotate(Vec3::Scale(local, localScale), localRotation.z) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the outermost ancestor first, then this object's shift, turn and scale, the reverse of
// TransformPoint.
Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localRotation.z);
    // A zero scale has no inverse; dividing by 1 instead avoids infinities and NaN.
    auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
    return {p.x / safe(localScale.x), p.y / safe(localScale.y), p.z / safe(localScale.z)};
}

Vec3 SceneObject::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void SceneObject::SetPosition(Vec3 worldPosition) {
    localPosition = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

// Multiplies axis by axis and ignores rotation, so a parent turned by 90 degrees does not swap x
// and y here.
Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale;
    for (const SceneObject* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale);
    return s;
}

float SceneObject::worldRotationZ() const {
    float r = 0;
    for (const SceneObject* o = this; o; o = o->parent_) r += o->localRotation.z;
    return r;
}
