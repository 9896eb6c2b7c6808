// The purchase popup of one booster: two packages for coins. Bought, the stock becomes the
// package's amount and the booster is put to use at once: an in-level booster is armed and the
// board handed back, a begin booster is ticked in the level start popup.
#pragma once

#include <functional>

#include "board/BoosterType.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class PopupOpener;
class Text;

class UI_Booster : public Component {
public:
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
    Ref<Text> cost1;
    Ref<Text> cost2;
    bool clicking = false;  // a buy button was pressed less than a second ago
    Ref<PopupOpener> shopPopup;

    static constexpr double kDebounceSeconds = 1.0;

    // The level start popup's side of a begin-booster purchase, set by whoever builds that popup:
    // show the new stock, hide the buy sign and tick the slot. Empty when there is none.
    static inline std::function<void(BOOSTER_TYPE type, int amount)> beginBoosterBought;
    // Refreshes the map's coin label after a begin-booster purchase; empty off the map.
    static inline std::function<void()> coinsChanged;

    void Start() override;  // shows the two prices
    void BuyButtonClick(int package);
    void CloseButtonClick();
    void ButtonClickAudio();

private:
    Routine ReleaseClicking();
};
