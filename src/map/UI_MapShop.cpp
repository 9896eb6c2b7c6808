#include "map/UI_MapShop.h"

#include "audio/SFXManager.h"
#include "monetisation/CoinPurchase.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

void UI_MapShop::Start() {
    const Camera* cam = Camera::main.get();
    const float w = cam ? static_cast<float>(cam->pixelWidth) : 720,
                h = cam ? static_cast<float>(cam->pixelHeight) : 1280;
    // Along the top edge of the screen, hanging down from it.
    if (topBar) {
        const auto* rect = topBar->gameObject->GetComponent<RectTransform>();
        topBar->gameObject->localPosition = {0, 720 * h / w * 0.5f - (rect ? rect->height * 0.5f : 0), 0};
    }
    CoinPurchase::ShowPackages({coin1.get(), coin2.get(), coin3.get(), coin4.get(), coin5.get()},
                               {cost1.get(), cost2.get(), cost3.get(), cost4.get(), cost5.get()});
}

void UI_MapShop::BuyButtonClick(int package) {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    CoinPurchase::Start(package);
}
