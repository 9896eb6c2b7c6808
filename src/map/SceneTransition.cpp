/*
 * Starts the fade, then asks for the banner without waiting for the fade to end.
 */
#include "map/SceneTransition.h"

#include "map/Transition.h"
#include "monetisation/AdSetting.h"

void SceneTransition::PerformTransition() {
    Transition::LoadLevel(scene, duration, color);
    AdSetting::ShowBannerNow();
}
