// The lives popup ("LifePopup(Clone)"): the lives held and the price of refilling the missing ones.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class Image;
class SceneObject;
class Text;

class LifePopup : public Component {
public:
    Ref<Text> lifeRemain;
    Ref<Text> recoveryCost;
    Ref<SceneObject> recoveryButton;
    int cost = 0;
    // "Next life in 12:34" while lives are missing, from the map's running clock.
    Ref<Text> nextLife;
    // The big heart: full while a life is left, empty at none.
    Ref<Image> heart;
    std::string heartSprite, emptyHeartSprite;

    void Start() override;
    void Preview() override { Show(); }
    void Update() override;
    // Refills every missing life for the price shown; without the coins it opens the map's coin
    // shop instead and takes nothing.
    void RefillButtonClick();

private:
    void Show();
};
