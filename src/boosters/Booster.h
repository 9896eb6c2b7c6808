// The booster bar under the board: one button per in-level booster with its stock, unlocked level
// by level. A button arms its booster (the next touch on the board fires it), disarms it, or
// opens the booster's purchase popup when the stock is spent.
#pragma once

#include <array>

#include "board/BoosterType.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class PopupOpener;
class SceneObject;
class Text;
class itemGrid;

class Booster : public Component {
public:
    static inline Ref<Booster> instance;

    Ref<itemGrid> board;
    Ref<SceneObject> singleBooster;
    Ref<SceneObject> rowBooster;
    Ref<SceneObject> columnBooster;
    Ref<SceneObject> rainbowBooster;
    Ref<SceneObject> ovenBooster;
    // Each marker is a child of its button; the button carries the AnimatedButton.
    Ref<SceneObject> singleActive;
    Ref<SceneObject> rowActive;
    Ref<SceneObject> columnActive;
    Ref<SceneObject> rainbowActive;
    Ref<SceneObject> ovenActive;
    Ref<Text> singleAmount;
    Ref<Text> rowAmount;
    Ref<Text> columnAmount;
    Ref<Text> rainbowAmount;
    Ref<Text> ovenAmount;
    Ref<PopupOpener> singleBoosterPopup;
    Ref<PopupOpener> rowBoosterPopup;
    Ref<PopupOpener> columnBoosterPopup;
    Ref<PopupOpener> rainbowBoosterPopup;
    Ref<PopupOpener> ovenBoosterPopup;

    void Awake() override;
    void Start() override;  // shows the buttons unlocked at this level, with their stock

    void SingleBoosterClick() { Click(BOOSTER_TYPE::SINGLE_BREAKER); }
    void RowBoosterClick() { Click(BOOSTER_TYPE::ROW_BREAKER); }
    void ColumnBoosterClick() { Click(BOOSTER_TYPE::COLUMN_BREAKER); }
    void RainbowBoosterClick() { Click(BOOSTER_TYPE::RAINBOW_BREAKER); }
    void OvenBoosterClick() { Click(BOOSTER_TYPE::OVEN_BREAKER); }

    void ActiveBooster(BOOSTER_TYPE type);  // after a purchase: armed at once
    void CancelBooster(BOOSTER_TYPE type);
    void BoosterComplete();  // the armed booster has fired: disarm it and take one from its stock
    void ShowPopup(BOOSTER_TYPE type);

    // The button, marker, label and opener of an in-level booster; null outside 1 to 5.
    SceneObject* Button(BOOSTER_TYPE type) const;
    SceneObject* Marker(BOOSTER_TYPE type) const;
    Text* Amount(BOOSTER_TYPE type) const;
    PopupOpener* Opener(BOOSTER_TYPE type) const;

private:
    void Click(BOOSTER_TYPE type);
    void Arm(BOOSTER_TYPE type, bool armed);
    void OpenPurchase(BOOSTER_TYPE type);
};
