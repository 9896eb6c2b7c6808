// The lives bar on the map ("LifeBar"): the lives held and the countdown to the next one. Lives
// come back over wall-clock time, so the bar catches up with the time spent away when it starts.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"

class Text;

class Life : public Component {
public:
    float oneLifeRecoveryTime = 0;  // R: seconds to restore one life
    bool runTimer = false;
    Ref<Text> lifeText;
    Ref<Text> timerText;

    void Start() override;
    void Update() override;

    bool CheckRecoveryTime();
    void CalculateTimer(double duration);
    void AddLife(int count);
    void ReduceLife();

    // "mm:ss", or "hh:mm:ss" when a life takes an hour or more; "5/5" when full.
    static std::string CountdownText(float timer, bool withHours);

private:
    void ShowLives();

    // A wall-clock step this much longer than the frame's is time the frames missed.
    static constexpr double kUnseenGap = 1.0;
    std::optional<DateTime::TimePoint> lastWall_;
};
