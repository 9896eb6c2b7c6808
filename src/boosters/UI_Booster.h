// The purchase popup of one booster: two packages for coins. Bought, the stock becomes the
// package's amount and the booster is put to use at once: an in-level booster is armed and the
// board handed back, a begin booster is ticked in the level start popup.
#pragma once

#include "board/BoosterType.h"
#include "platform/Component.h"
#include "platform/Notice.h"
#include "platform/Ref.h"

class PopupOpener;
class SceneObject;
class Text;

class UI_Booster : public Component {
public:
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
    Ref<Text> cost1;
    Ref<Text> cost2;
    bool clicking = false;  // a buy button was pressed less than a second ago
    Ref<PopupOpener> shopPopup;
    // "You have 18 coins", and the warning a buy without the coins shows until they are there.
    Ref<Text> purse;
    Ref<SceneObject> notEnough;

    static constexpr double kDebounceSeconds = 1.0;
    // A begin booster was bought (its kind and the new stock); the open start popup listens.
    static inline Notice<BOOSTER_TYPE, int> beginBoosterBought;

    void Start() override;   // shows the two prices
    void Update() override;  // the purse line follows the coins, bought in the shop above too
    void BuyButtonClick(int package);
    void CloseButtonClick();
    void ButtonClickAudio();

private:
    Routine ReleaseClicking();
    void ShowPurse();
    int shortFor_ = 0;  // the price the player was short of, 0 when not
};
