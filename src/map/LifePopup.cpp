#include "map/LifePopup.h"

#include <algorithm>
#include <string>

#include "audio/SFXManager.h"
#include "map/MapScene.h"
#include "model/Configuration.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "progress/Life.h"
#include "ui/Popup.h"

namespace {
int RefillPrice(const Configuration& config) {
    return std::max(0, config.maxLife - config.life) * config.recoveryCostPerLife;
}
}  // namespace

void LifePopup::Start() { Show(); }

// The count, the price and the clock follow the lives every frame, so a life that comes back while
// the popup is open is seen at once and the price shown is the price asked.
void LifePopup::Show() {
    const Configuration* config = Configuration::instance.get();
    if (!config) return;
    const bool full = config->life >= config->maxLife;
    const int shown = std::clamp(config->life, 0, config->maxLife);
    if (lifeRemain) lifeRemain->text = "Life: " + std::to_string(shown) + "/" + std::to_string(config->maxLife);
    if (recoveryButton && recoveryButton->activeSelf() == full) recoveryButton->SetActive(!full);
    cost = full ? 0 : RefillPrice(*config);
    if (recoveryCost && !full) recoveryCost->text = std::to_string(cost);
    if (heart && heart->sprite.path != (shown > 0 ? heartSprite : emptyHeartSprite))
        heart->sprite.path = shown > 0 ? heartSprite : emptyHeartSprite;
    if (nextLife) {
        const bool missing = !full && config->timer > 0;
        nextLife->text = missing ? "Next life in " + Life::CountdownText(config->timer, config->lifeRecoveryHour >= 1)
                                 : std::string("Every life is here");
    }
}

void LifePopup::Update() { Show(); }

void LifePopup::RefillButtonClick() {
    Configuration* config = Configuration::instance.get();
    CoreData* data = CoreData::instance.get();
    if (!config || !data) return;
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    MapScene* map = MapScene::Current();
    if (auto* popup = gameObject->GetComponent<Popup>()) popup->Close();
    if (config->life >= config->maxLife) return;
    // Never more than the price on the button: a life may have come back since it was drawn.
    const int price = std::min(cost, RefillPrice(*config));
    if (data->GetPlayerCoin() < price) {
        if (map) map->CoinButtonClick();
        return;
    }
    data->SavePlayerCoin(data->GetPlayerCoin() - price);
    config->life = config->maxLife;
    config->timer = 0;
    if (SFXManager::instance) SFXManager::instance->CoinPayAudio();
}
