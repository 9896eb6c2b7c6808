#include "ui/SceneTransition.h"

#include "monetisation/AdSetting.h"
#include "ui/Transition.h"

void SceneTransition::PerformTransition() {
    Transition::LoadLevel(scene, duration, color);
    AdSetting::ShowBannerNow();
}
