/*
 * Runs a booster's purchase popup: it shows two prices and the player's coins, and sells a
 * package. Update refreshes the purse and the not-enough notice through ShowPurse, which shares
 * shortFor_ with BuyButtonClick. A sale charges the coins and saves the stock, then either raises
 * beginBoosterBought or arms the booster on the bar.
 */
#include "boosters/UI_Booster.h"

#include <string>

#include "blast/BlastEffects.h"
#include "board/itemGrid.h"
#include "boosters/Booster.h"
#include "boosters/BoosterKinds.h"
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
    // shortFor_ is the price that could not be paid, 0 for none. After a refusal at a price of 100
    // the notice stays until the purse reaches 100, then goes by itself.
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
    // Set before any later return, so a refused purchase also blocks clicks until ReleaseClicking
    // ends the wait.
    clicking = true;
    StartRoutine(ReleaseClicking());

    const BoosterKind* kind = FindBooster(booster);
    CoreData* purse = CoreData::instance.get();
    // Price and Amount treat any number but 1 as package 2, so other numbers must stop here.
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

    // Begin boosters have no button on the bar to arm; the event carries the type and amount
    // instead.
    if (!kind->inLevel()) {
        beginBoosterBought.Raise(booster, amount);
        ClosePopupNamed(world(), kind->PopupName());
        return;
    }
    if (Booster* bar = Booster::instance.get()) {
        if (Text* label = bar->Amount(booster)) label->text = std::to_string(amount);
        bar->ActiveBooster(booster);
    }
    // The board returns to WAITING_USER_SWAP here only if this popup is found open.
    if (world().Find(kind->PopupName())) {
        ClosePopupNamed(world(), kind->PopupName());
        if (itemGrid* board = FindBoard(world())) board->state = GAME_STATE::WAITING_USER_SWAP;
    }
}

// Resets the board's state but does not close the popup itself.
void UI_Booster::CloseButtonClick() {
    ButtonClickAudio();
    if (itemGrid* board = FindBoard(world())) board->state = GAME_STATE::WAITING_USER_SWAP;
}
