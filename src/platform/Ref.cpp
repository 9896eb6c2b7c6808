/*
 * Frees a life token once its last holder, object or Ref, lets go.
 */
#include "platform/Ref.h"

void Object::Release(LifeToken* t) {
    if (!t) return;
    if (--t->refs == 0) delete t;
}
