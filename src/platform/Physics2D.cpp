/*
 * Keeps a list of the awake box colliders and searches it backwards for the one under a point.
 * Awake adds a collider and OnDestroy removes it, so the raw pointers in the list depend on both
 * being called.
 */
#include "platform/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"

std::vector<BoxCollider2D*>& Physics2D::Colliders() {
    static std::vector<BoxCollider2D*> all;
    return all;
}

using Physics2D::Colliders;

void BoxCollider2D::Awake() { Colliders().push_back(this); }

void BoxCollider2D::OnDestroy() {
    auto& all = Colliders();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// With size 1, scale -2 and centre 3 the half width is 1, so x from 2 to 4 hits, both edges
// included.
bool BoxCollider2D::OverlapPoint(Vec3 p) const {
    const Vec3 s = gameObject->lossyScale();
    const Vec3 c = gameObject->TransformPoint(offset);
    // Boxes are axis-aligned: pieces only turn for a moment while shaking.
    const float hw = std::abs(size.x * s.x) / 2, hh = std::abs(size.y * s.y) / 2;
    return p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh;
}

namespace Physics2D {
BoxCollider2D* OverlapPoint(Vec3 p) {
    auto& all = Colliders();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isActiveAndEnabled() && (*it)->OverlapPoint(p)) return *it;
    return nullptr;
}
}  // namespace Physics2D
