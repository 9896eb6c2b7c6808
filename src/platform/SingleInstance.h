// The first-instance rule of the process-wide objects: the first one created is kept in its
// class's `instance`, a later copy removes its own scene object; both survive scene changes.
#pragma once

#include "platform/Ref.h"
#include "platform/World.h"

// Call from Awake. Returns true when `self` became the instance.
template <class T>
bool ClaimSingleInstance(T* self, Ref<T>& instance) {
    World& world = self->world();
    const bool first = !instance;
    if (first) instance = self;
    else world.Destroy(self->gameObject);
    world.DontDestroyOnLoad(self->gameObject);
    return first;
}
