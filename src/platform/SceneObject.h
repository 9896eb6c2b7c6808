// A thing in the scene: a transform in a tree of children, carrying components.
// It owns its components and children; everything else refers to it through Ref.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class World;

class SceneObject : public Object {
public:
    SceneObject(World* world, std::string name);
    ~SceneObject() override;

    std::string name;
    Vec3 localPosition;
    Vec3 localRotation;  // Euler angles in degrees; the 2D game turns about z only
    Vec3 localScale = Vec3::one();
    int layer = 0;

    World* world() const { return world_; }
    SceneObject* parent() const { return parent_; }

    // Components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Hierarchy
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    SceneObject* GetChild(size_t index) const { return children_.at(index).get(); }
    SceneObject* FindChild(std::string_view childName) const;  // direct children only
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Activation
    bool activeSelf() const { return active_; }
    // Asked for every component every frame, so the answer is kept until any object's active
    // flag or parent changes.
    bool activeInHierarchy() const {
        if (activeEpoch_ != activationEpoch_) {
            activeCached_ = active_ && (!parent_ || parent_->activeInHierarchy());
            activeEpoch_ = activationEpoch_;
        }
        return activeCached_;
    }
    void SetActive(bool active) {
        if (active_ == active) return;
        active_ = active;
        ++activationEpoch_;
    }

    // World transform (2D: rotation about z, non-uniform scale, translation)
    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    Vec3 lossyScale() const;
    float worldRotationZ() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    bool destroyPending() const { return destroyPending_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

private:
    friend class World;
    void AttachComponent(std::unique_ptr<Component> c);
    std::unique_ptr<SceneObject> DetachFromParent();

    World* world_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    mutable bool activeCached_ = true;
    mutable std::uint64_t activeEpoch_ = 0;  // never current: the first question walks up
    // One game thread: a plain counter, shared by every world.
    static inline std::uint64_t activationEpoch_ = 1;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    std::uint64_t serial_ = 0;   // creation order in its world: what an aside made comes last
    std::size_t asideSlot_ = 0;  // its place in the tree an aside keeps
};
