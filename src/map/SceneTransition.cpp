#include "map/SceneTransition.h"

#include "map/Transition.h"
#include "platform/Advertising.h"

void SceneTransition::PerformTransition() {
    Transition::LoadLevel(scene, duration, color);
    Ads::Current().ShowBanner();
}
