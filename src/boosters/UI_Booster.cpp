#include "boosters/UI_Booster.h"

#include <string>

#include "blast/BlastEffects.h"
#include "board/itemGrid.h"
#include "boosters/Booster.h"
#include "boosters/BoosterKinds.h"
#include "map/MapScene.h"
#include "map/UI_Level.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {

void ClosePopupNamed(World& world, const std::string& name) {
    if (SceneObject* open = world.Find(name))
        if (auto* popup = open->GetComponent<Popup>()) popup->Close();
}

itemGrid* FindBoard(World& world) {
    SceneObject* board = world.Find("Board");
    return board ? board->GetComponent<itemGrid>() : nullptr;
}

}  // namespace

void UI_Booster::Start() {
    const BoosterKind* kind = FindBooster(booster);
    if (!kind) return;
    if (cost1) cost1->text = std::to_string(kind->Price(1));
    if (cost2) cost2->text = std::to_string(kind->Price(2));
    ShowPurse();
}

void UI_Booster::Update() { ShowPurse(); }

void UI_Booster::ShowPurse() {
    const int coins = CoreData::instance ? CoreData::instance->GetPlayerCoin() : 0;
    const std::string line = "You have " + std::to_string(coins) + (coins == 1 ? " coin" : " coins");
    if (purse && purse->text != line) purse->text = line;
    if (shortFor_ > 0 && coins >= shortFor_) shortFor_ = 0;
    if (notEnough && notEnough->activeSelf() != (shortFor_ > 0)) notEnough->SetActive(shortFor_ > 0);
}

void UI_Booster::ButtonClickAudio() { BlastEffects::Play(&SFXManager::ButtonClickAudio); }

Routine UI_Booster::ReleaseClicking() {
    co_await WaitSeconds(kDebounceSeconds);
    clicking = false;
}

void UI_Booster::BuyButtonClick(int package) {
    if (clicking) return;
    clicking = true;
    StartRoutine(ReleaseClicking());

    const BoosterKind* kind = FindBooster(booster);
    CoreData* purse = CoreData::instance.get();
    if (!kind || !purse || (package != 1 && package != 2)) return;
    const int amount = kind->Amount(package);
    const int price = kind->Price(package);
    if (purse->GetPlayerCoin() < price) {
        shortFor_ = price;
        ShowPurse();
        if (shopPopup && shopPopup->OpenPopup()) return;
        Log::Debug("Not enough coins for " + std::string(kind->word) + " package " + std::to_string(package) +
                   " and no coin shop to open");
        return;
    }
    purse->SavePlayerCoin(purse->GetPlayerCoin() - price);
    BlastEffects::Play(&SFXManager::CoinPayAudio);
    kind->SaveStock(amount);

    if (!kind->inLevel()) {
        // The open start popup shows the new stock and ticks the slot, which now has some.
        if (SceneObject* open = world().Find("LevelPopup(Clone)"))
            if (auto* start = open->GetComponent<UI_Level>()) {
                const int slot = static_cast<int>(booster) - static_cast<int>(BOOSTER_TYPE::BEGIN_FIVE_MOVES) + 1;
                const Ref<Text> numbers[] = {start->number1, start->number2, start->number3};
                const Ref<Image> adds[] = {start->add1, start->add2, start->add3};
                if (const Ref<Text>& number = numbers[slot - 1]) number->text = std::to_string(amount);
                if (const Ref<Image>& add = adds[slot - 1]) add->gameObject->SetActive(false);
                start->BeginBoosterClick(slot);
            }
        ClosePopupNamed(world(), kind->PopupName());
        if (MapScene* map = MapScene::Current()) map->UpdateCoinAmountLabel();
        return;
    }
    if (Booster* bar = Booster::instance.get()) {
        if (Text* label = bar->Amount(booster)) label->text = std::to_string(amount);
        bar->ActiveBooster(booster);
    }
    if (world().Find(kind->PopupName())) {
        ClosePopupNamed(world(), kind->PopupName());
        if (itemGrid* board = FindBoard(world())) board->state = GAME_STATE::WAITING_USER_SWAP;
    }
}

void UI_Booster::CloseButtonClick() {
    ButtonClickAudio();
    if (itemGrid* board = FindBoard(world())) board->state = GAME_STATE::WAITING_USER_SWAP;
}
