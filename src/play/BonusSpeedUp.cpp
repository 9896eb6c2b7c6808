/*
 * The hurried_ latch lets only the first press raise the step count, and OnDestroy restores 1 only
 * after that.
 */
#include "play/BonusSpeedUp.h"

#include "platform/World.h"

void BonusSpeedUp::Update() {
    const InputState& input = world().input();
    if (hurried_ || !(input.pointer.pressed || input.keys.confirm)) return;
    hurried_ = true;
    world().stepsPerFrame = kStepsPerFrame;
}

void BonusSpeedUp::OnDestroy() {
    if (hurried_) world().stepsPerFrame = 1;
}
