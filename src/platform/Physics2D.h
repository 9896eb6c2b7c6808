// Box colliders in world space and the point query that finds the piece under a touch.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Vec3.h"

class BoxCollider2D : public Component {
public:
    Vec3 size{1, 1, 0};  // world units before the object's scale
    Vec3 offset;

    bool OverlapPoint(Vec3 worldPoint) const;
    void Awake() override;
    void OnDestroy() override;
};

namespace Physics2D {
// The collider whose box holds the point; when boxes overlap, the one added last wins (it is
// drawn over the others). Inactive objects and disabled colliders are skipped.
BoxCollider2D* OverlapPoint(Vec3 worldPoint);
// Every collider awake, in the order they woke: an aside (World::BeginAside) puts it back.
std::vector<BoxCollider2D*>& Colliders();
}  // namespace Physics2D
