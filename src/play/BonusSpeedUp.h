// Listens through the bonus play: a tap (or Enter) hurries it. The game then runs several of its
// steps a frame, each as long as a frame's, so the pieces fall, score and earn stars exactly as
// they would have, only the player is not kept waiting.
#pragma once

#include "platform/Component.h"

class BonusSpeedUp : public Component {
public:
    static constexpr int kStepsPerFrame = 4;
    void Update() override;
    void OnDestroy() override;
    bool hurried() const { return hurried_; }

private:
    bool hurried_ = false;
};
