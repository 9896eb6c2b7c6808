#include "map/LifePopup.h"

#include <string>

#include "audio/SFXManager.h"
#include "map/MapScene.h"
#include "model/Configuration.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "progress/Life.h"
#include "ui/Popup.h"

void LifePopup::Start() {
    const Configuration* config = Configuration::instance.get();
    if (!config) return;
    const std::string most = std::to_string(config->maxLife);
    if (config->life >= config->maxLife) {
        if (lifeRemain) lifeRemain->text = "Life: " + most + "/" + most;
        if (recoveryButton) recoveryButton->SetActive(false);
        cost = 0;
        return;
    }
    if (lifeRemain) lifeRemain->text = "Life: " + std::to_string(config->life) + "/" + most;
    cost = (config->maxLife - config->life) * config->recoveryCostPerLife;
    if (recoveryCost) recoveryCost->text = std::to_string(cost);
}

void LifePopup::Update() {
    const Configuration* config = Configuration::instance.get();
    if (!config || !nextLife) return;
    const bool missing = config->life < config->maxLife && config->timer > 0;
    nextLife->text = missing ? "Next life in " + Life::CountdownText(config->timer, config->lifeRecoveryHour >= 1)
                             : std::string("Every life is here");
}

void LifePopup::RefillButtonClick() {
    Configuration* config = Configuration::instance.get();
    CoreData* data = CoreData::instance.get();
    if (!config || !data) return;
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    MapScene* map = MapScene::Current();
    if (auto* popup = gameObject->GetComponent<Popup>()) popup->Close();
    if (config->life >= config->maxLife) return;
    if (data->GetPlayerCoin() < cost) {
        if (map) map->CoinButtonClick();
        return;
    }
    data->SavePlayerCoin(data->GetPlayerCoin() - cost);
    config->life = config->maxLife;
    config->timer = 0;
    if (SFXManager::instance) SFXManager::instance->CoinPayAudio();
}
