// The lives state kept in the preference store: written when the app is paused or quits and read
// back when it resumes, so lives keep coming back while the game is away.
#include <algorithm>
#include <cmath>

#include "model/Configuration.h"
#include "platform/DateTime.h"
#include "platform/Prefs.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "progress/Life.h"

void Configuration::SaveLifeInfo() {
    // Before the lives were read (no map shown yet this run) there is nothing newer to store.
    if (!lifeLoaded) return;
    Prefs::SetFloat(stringTimer, timer);
    Prefs::SetInt(stringLife, life);
    // Away from the map the clock stands still at the moment of `exitDateTime`; storing "now"
    // with it would lose the time spent in a level.
    const bool clockStill = life < maxLife && !world().Find("LifeBar") && DateTime::FromText(exitDateTime) &&
                            exitDateTime != DateTime::UnsetText();
    Prefs::SetString(exit_date_time, clockStill ? exitDateTime : DateTime::NowText());
    Prefs::Save();
}

void Configuration::LoadLifeInfo() {
    exitDateTime = Prefs::GetString(exit_date_time, DateTime::UnsetText());
    timer = Prefs::GetFloat(stringTimer, 0.0f);
    life = Prefs::GetInt(stringLife, maxLife);
    // A damaged store must not give more lives than the bar holds, nor fewer than none.
    if (life < 0) life = 0;
    if (life > maxLife) life = maxLife;
    // Nor a clock longer than one life's wait (a huge number would not even fit the countdown).
    const float oneLife = static_cast<float>(lifeRecoveryHour) * 3600 + static_cast<float>(lifeRecoveryMinute) * 60 +
                          static_cast<float>(lifeRecoverySecond);
    if (!std::isfinite(timer) || timer < 0) timer = 0;
    if (timer > oneLife) timer = std::max(0.0f, oneLife);
    lifeLoaded = true;
}

void Configuration::OnApplicationPause(bool paused) {
    if (instance.get() != this) return;  // a copy on its way out
    if (paused) {
        SaveLifeInfo();
        return;
    }
    // Only the map counts lives down; in a level the state in memory simply waits for it.
    SceneObject* bar = world().Find("LifeBar");
    Life* life = bar ? bar->GetComponent<Life>() : nullptr;
    if (!life) return;
    LoadLifeInfo();
    life->runTimer = false;
}

void Configuration::OnApplicationQuit() {
    if (instance.get() == this) SaveLifeInfo();
}
