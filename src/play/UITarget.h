// The level's target panel: an icon and a remaining amount for each of the four targets, and a
// tick once a target is done. Its labels follow the board's counters as the flights land.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Image;
class Text;

class UITarget : public Component {
public:
    Ref<Image> target1;
    Ref<Text> target1Amount;
    Ref<Image> target1Tick;
    Ref<Image> target2;
    Ref<Text> target2Amount;
    Ref<Image> target2Tick;
    Ref<Image> target3;
    Ref<Text> target3Amount;
    Ref<Image> target3Tick;
    Ref<Image> target4;
    Ref<Text> target4Amount;
    Ref<Image> target4Tick;

    void Start() override;                // the set-up, once every object of the scene exists
    void UpdateTargetAmount(int target);  // a flight landed on slot 1..4
};
