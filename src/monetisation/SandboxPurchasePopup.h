// The test store's confirmation ("SandboxPurchasePopup(Clone)"): Buy pays after a short,
// visible processing; Cancel, or the dialog going away unanswered, reports the purchase failed.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;
class Text;

class SandboxPurchasePopup : public Component {
public:
    static constexpr double kProcessingSeconds = 1.2;

    std::string productId;
    std::string payload;
    Ref<Text> question;  // "Buy 218 coins for $2.99?"
    Ref<Text> status;    // "Processing..." while it pays
    Ref<SceneObject> buttons;

    void BuyButtonClick();
    void CancelButtonClick();
    void OnDestroy() override;

private:
    Routine Process();
    void Close();
    bool answered_ = false;
};
