#include "progress/Life.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/Configuration.h"
#include "platform/DateTime.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
Configuration* Config() { return Configuration::instance.get(); }

void Show(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

std::string Life::CountdownText(float timer, bool withHours) {
    // Whatever the clock holds, the fields stay whole numbers an int can carry.
    const float t = std::isfinite(timer) ? std::clamp(timer, 0.0f, 99.0f * 3600) : 0.0f;
    const int h = static_cast<int>(std::floor(t / 3600));
    const int m = static_cast<int>(std::floor((t - h * 3600.0f) / 60));
    const int s = static_cast<int>(std::floor(t - h * 3600.0f - m * 60.0f));
    char buf[48];
    if (withHours)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    return buf;
}

void Life::Start() {
    Configuration* config = Config();
    if (!config) return;
    if (!Prefs::HasKey(Configuration::stringLife)) {  // the very first start
        config->life = config->maxLife;
        ShowLives();
        Prefs::SetInt(Configuration::stringLife, config->life);
        Prefs::Save();
    }
    // Once per run: later bars go on from the state in memory, which holds the lives spent and
    // won since the last save.
    if (!config->lifeLoaded) config->LoadLifeInfo();
    oneLifeRecoveryTime = static_cast<float>(config->lifeRecoveryHour * 3600 + config->lifeRecoveryMinute * 60 +
                                             config->lifeRecoverySecond);
    ShowLives();
}

void Life::ShowLives() {
    const Configuration* config = Config();
    if (!config) return;
    Show(lifeText, std::to_string(config->life));
    if (config->life >= config->maxLife)
        Show(timerText, std::to_string(config->life) + "/" + std::to_string(config->life));
    else
        Show(timerText, CountdownText(config->timer, config->lifeRecoveryHour >= 1));
}

void Life::Update() {
    Configuration* config = Config();
    if (!config) return;
    const DateTime::TimePoint wall = DateTime::Now();
    bool caughtUp = false;
    if (!runTimer && config->life < config->maxLife && CheckRecoveryTime()) runTimer = caughtUp = true;
    if (runTimer) {
        double d = world().deltaTime();
        // Time the frames never saw (the machine slept with the map open, the clock was moved
        // on): the wall clock tells it, as it does when the game starts.
        if (!caughtUp && lastWall_) {
            const double gap = std::chrono::duration<double>(wall - *lastWall_).count();
            if (gap > d + kUnseenGap) d = gap;
        }
        CalculateTimer(d);
    }
    lastWall_ = wall;
    if (config->life >= config->maxLife) {
        runTimer = false;
        config->timer = 0;
    }
    ShowLives();
}

bool Life::CheckRecoveryTime() {
    Configuration* config = Config();
    if (!config) return false;
    // An unreadable date counts as no date: the clock starts from now.
    const auto exit = DateTime::FromText(config->exitDateTime);
    if (config->exitDateTime == DateTime::UnsetText() || !exit) config->exitDateTime = DateTime::NowText();
    double d = DateTime::SecondsBetween(config->exitDateTime, DateTime::Now());
    if (d < 0) {
        // The wall clock was set back: nothing is lost or gained, and the clock counts from now.
        config->exitDateTime = DateTime::NowText();
        d = 0;
    }
    const double R = oneLifeRecoveryTime;
    if (R <= 0 || d > R * (config->maxLife - config->life)) {
        config->life = config->maxLife;
        config->timer = 0;
        ShowLives();
        return false;
    }
    CalculateTimer(d);
    return true;
}

void Life::CalculateTimer(double d) {
    Configuration* config = Config();
    if (!config) return;
    const double R = oneLifeRecoveryTime;
    double T = config->timer;
    if (!std::isfinite(T) || T < 0) T = 0;
    if (T > R) T = R;  // a clock never holds more than one life's wait
    if (d < 1 && T <= 0) T = R;
    if (T > d) {
        T -= d;
    } else if (d < 1) {
        AddLife(1);
        T = R;
    } else if (d < R) {
        AddLife(1);
        T = R - (d - T);
    } else {
        // The first life comes back T seconds into d, each further one R seconds later.
        const long long D = static_cast<long long>(d), P = std::max(1LL, static_cast<long long>(R));
        AddLife(static_cast<int>(std::min<long long>(D / P, 1 << 20)));
        T -= static_cast<double>(D % P);
        if (T <= 0) {
            AddLife(1);
            T += R;
        }
    }
    config->timer = static_cast<float>(std::clamp(T, 0.0, R));
    Show(lifeText, std::to_string(config->life));
}

void Life::AddLife(int count) {
    Configuration* config = Config();
    if (!config) return;
    config->life = std::min(config->maxLife, config->life + std::max(0, count));
    Show(lifeText, std::to_string(config->life));
}

void Life::ReduceLife() {
    Configuration* config = Config();
    if (!config) return;
    // From full, the clock starts with the life spent, even if the bar never sees another frame.
    if (config->life >= config->maxLife && config->timer <= 0) config->timer = oneLifeRecoveryTime;
    config->life = std::max(0, config->life - 1);
    Show(lifeText, std::to_string(config->life));
    config->exitDateTime = DateTime::NowText();
}
