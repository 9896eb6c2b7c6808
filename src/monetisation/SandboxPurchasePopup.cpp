/*
 * Takes the player's one answer to a test purchase and passes it to the store as `Pay` or
 * `Decline`. Buying waits out a short processing time first.
 */
#include "monetisation/SandboxPurchasePopup.h"

#include "audio/SFXManager.h"
#include "monetisation/SandboxStore.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "ui/Popup.h"

namespace {
void Click() {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
}
}  // namespace

void SandboxPurchasePopup::BuyButtonClick() {
    Click();
    // Either button settles the dialog, so a second click, or Cancel during the processing,
    // changes nothing.
    if (answered_) return;
    answered_ = true;
    if (buttons) buttons->SetActive(false);
    if (status) status->text = "Processing...";
    StartRoutine(Process());
}

Routine SandboxPurchasePopup::Process() {
    co_await WaitSeconds(kProcessingSeconds);
    Close();
    // The store is looked up after the wait, and nothing is paid if another service is installed
    // by then.
    if (SandboxStore* store = SandboxStore::Installed()) store->Pay(productId, payload);
}

void SandboxPurchasePopup::CancelButtonClick() {
    Click();
    if (answered_) return;
    answered_ = true;
    Close();
    if (SandboxStore* store = SandboxStore::Installed()) store->Decline();
}

void SandboxPurchasePopup::Close() {
    if (auto* popup = gameObject->GetComponent<Popup>()) popup->Close();
}

void SandboxPurchasePopup::OnDestroy() {
    // Gone with its scene before the payment went through: the store must not wait for ever.
    if (SandboxStore* store = SandboxStore::Installed(); store && store->waitingForPlayer()) store->Decline();
}
