/*
 * Keeps one constant table row per booster and answers questions about it, from stock and prices
 * to lookup by type, word or slot. Rows hold pointers to members rather than live values; the
 * methods apply them at call time to the CoreData and Configuration singletons, and without the
 * singleton they fall back to a default or do nothing. Row order carries meaning: rows with a
 * button come first, and the in-level and begin lists are cut where those end.
 */
#include "boosters/BoosterKinds.h"

#include <array>

#include "audio/SFXManager.h"
#include "board/itemGrid.h"
#include "boosters/Booster.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "progress/CoreData.h"

namespace {
using B = Booster;
using C = Configuration;
using D = CoreData;
using G = itemGrid;
using S = SFXManager;

// These tests fill the in-level rows' takes field. itemGrid::DestroyBoosterItems asks it before
// calling fire, and a refusal returns with the booster still armed and its stock untouched.
bool AnyPiece(const Item& piece) { return piece.Destroyable(); }
// The rainbow routine clears by the touched piece's own colour, so its row takes only pieces that
// pass IsCookie.
bool PlainPiece(const Item& piece) { return piece.IsCookie(); }
// Asked on both touches of the oven's exchange, since each pick goes through DestroyBoosterItems.
bool MovablePiece(const Item& piece) { return piece.Movable(); }

// The bar's order first, then the start popup's slots.
constexpr BoosterKind kKinds[] = {
    {.type = BOOSTER_TYPE::SINGLE_BREAKER,
     .word = "single",
     .buttonName = "SingleBoosterButton",
     .picture = "booster_single",
     .title = "Single Breaker",
     .tells = "Clears any one piece",
     .firstLevel = 7,
     .firstLevelSetting = nullptr,
     .saveKey = &C::single_breaker,
     .stock = &D::singleBreaker,
     .saveStock = &D::SaveSingleBreaker,
     .cost1 = &C::singleBreakerCost1,
     .cost2 = &C::singleBreakerCost2,
     .popupPath = "Prefabs/Popups/SingleBoosterPopup",
     .tutorialLevel = 7,
     .button = &B::singleBooster,
     .marker = &B::singleActive,
     .amount = &B::singleAmount,
     .opener = &B::singleBoosterPopup,
     .click = &B::SingleBoosterClick,
     .takes = AnyPiece,
     .fire = &G::DestroySingleBooster,
     .firedSound = &S::SingleBoosterAudio},
    {.type = BOOSTER_TYPE::ROW_BREAKER,
     .word = "row",
     .buttonName = "RowBoosterButton",
     .picture = "booster_row",
     .title = "Row Breaker",
     .tells = "Clears a whole row",
     .firstLevel = 12,
     .firstLevelSetting = nullptr,
     .saveKey = &C::row_breaker,
     .stock = &D::rowBreaker,
     .saveStock = &D::SaveRowBreaker,
     .cost1 = &C::rowBreakerCost1,
     .cost2 = &C::rowBreakerCost2,
     .popupPath = "Prefabs/Popups/RowBoosterPopup",
     .tutorialLevel = 12,
     .button = &B::rowBooster,
     .marker = &B::rowActive,
     .amount = &B::rowAmount,
     .opener = &B::rowBoosterPopup,
     .click = &B::RowBoosterClick,
     .takes = AnyPiece,
     .fire = &G::DestroyRowBooster,
     .firedSound = &S::RowBoosterAudio},
    {.type = BOOSTER_TYPE::COLUMN_BREAKER,
     .word = "column",
     .buttonName = "ColumnBoosterButton",
     .picture = "booster_column",
     .title = "Column Breaker",
     .tells = "Clears a whole column",
     .firstLevel = 15,
     .firstLevelSetting = nullptr,
     .saveKey = &C::column_breaker,
     .stock = &D::columnBreaker,
     .saveStock = &D::SaveColumnBreaker,
     .cost1 = &C::columnBreakerCost1,
     .cost2 = &C::columnBreakerCost2,
     .popupPath = "Prefabs/Popups/ColumnBoosterPopup",
     .tutorialLevel = 15,
     .button = &B::columnBooster,
     .marker = &B::columnActive,
     .amount = &B::columnAmount,
     .opener = &B::columnBoosterPopup,
     .click = &B::ColumnBoosterClick,
     .takes = AnyPiece,
     .fire = &G::DestroyColumnBooster,
     .firedSound = &S::ColumnBoosterAudio},
    {.type = BOOSTER_TYPE::RAINBOW_BREAKER,
     .word = "rainbow",
     .buttonName = "RainbowBoosterButton",
     .picture = "booster_rainbow",
     .title = "Rainbow",
     .tells = "Clears every piece of one colour",
     .firstLevel = 18,
     .firstLevelSetting = nullptr,
     .saveKey = &C::rainbow_breaker,
     .stock = &D::rainbowBreaker,
     .saveStock = &D::SaveRainbowBreaker,
     .cost1 = &C::rainbowBreakerCost1,
     .cost2 = &C::rainbowBreakerCost2,
     .popupPath = "Prefabs/Popups/RainbowBoosterPopup",
     .tutorialLevel = 18,
     .button = &B::rainbowBooster,
     .marker = &B::rainbowActive,
     .amount = &B::rainbowAmount,
     .opener = &B::rainbowBoosterPopup,
     .click = &B::RainbowBoosterClick,
     .takes = PlainPiece,
     .fire = &G::DestroyRainbowBooster,
     .firedSound = &S::RainbowBoosterAudio},
    {.type = BOOSTER_TYPE::OVEN_BREAKER,
     .word = "oven",
     .buttonName = "OvenBoosterButton",
     .picture = "booster_oven",
     .title = "Oven",
     .tells = "Swaps any two pieces",
     .firstLevel = 25,
     .firstLevelSetting = nullptr,
     .saveKey = &C::oven_breaker,
     .stock = &D::ovenBreaker,
     .saveStock = &D::SaveOvenBreaker,
     .cost1 = &C::ovenBreakerCost1,
     .cost2 = &C::ovenBreakerCost2,
     .popupPath = "Prefabs/Popups/OvenBoosterPopup",
     .tutorialLevel = 25,
     .button = &B::ovenBooster,
     .marker = &B::ovenActive,
     .amount = &B::ovenAmount,
     .opener = &B::ovenBoosterPopup,
     .click = &B::OvenBoosterClick,
     .dropTime = 0,
     .takes = MovablePiece,
     .picks = 2,
     .fire = &G::DestroyOvenBooster,
     .firedSound = &S::OvenBoosterAudio},
    {.type = BOOSTER_TYPE::BEGIN_FIVE_MOVES,
     .word = "moves",
     .buttonName = "BeginBooster1Button",
     .picture = "booster_moves",
     .title = "+5 Moves",
     .tells = "Start the level with 5 extra moves",
     .firstLevel = 0,
     .firstLevelSetting = &C::beginFiveMovesLevel,
     .saveKey = &C::begin_five_moves,
     .stock = &D::beginFiveMoves,
     .saveStock = &D::SaveBeginFiveMoves,
     .cost1 = &C::beginFiveMovesCost1,
     .cost2 = &C::beginFiveMovesCost2,
     .popupPath = "Prefabs/Popups/BeginBooster1Popup",
     .tutorialLevel = 10,
     .slotPicture = "moves_badge",
     .slotCaption = "+5",
     .ticked = &C::beginFiveMoves},
    {.type = BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER,
     .word = "rainbow",
     .buttonName = "BeginBooster2Button",
     .picture = "colorcone",
     .title = "Colour Cone",
     .tells = "Start with a colour cone on the board",
     .firstLevel = 0,
     .firstLevelSetting = &C::beginRainbowLevel,
     .saveKey = &C::begin_rainbow,
     .stock = &D::beginRainbow,
     .saveStock = &D::SaveBeginRainbow,
     .cost1 = &C::beginRainbowCost1,
     .cost2 = &C::beginRainbowCost2,
     .popupPath = "Prefabs/Popups/BeginBooster2Popup",
     .tutorialLevel = 20,
     .slotPicture = "colorcone",
     .ticked = &C::beginRainbow,
     .startPiece = &Item::ChangeToRainbow},
    {.type = BOOSTER_TYPE::BEGIN_BOMB_BREAKER,
     .word = "bomb",
     .buttonName = "BeginBooster3Button",
     .picture = "generic_bomb",
     .title = "Bomb Start",
     .tells = "Start with a bomb on the board",
     .firstLevel = 0,
     .firstLevelSetting = &C::beginBombBreakerLevel,
     .saveKey = &C::begin_bomb_breaker,
     .stock = &D::beginBombBreaker,
     .saveStock = &D::SaveBeginBombBreaker,
     .cost1 = &C::beginBombBreakerCost1,
     .cost2 = &C::beginBombBreakerCost2,
     .popupPath = "Prefabs/Popups/BeginBooster3Popup",
     .tutorialLevel = 23,
     .slotPicture = "generic_bomb",
     .ticked = &C::beginBombBreaker,
     .startPiece = &Item::ChangeToBombBreaker},
};

// The bar's boosters come first.
constexpr size_t CountInLevel() {
    // The bounds test must come before the read of button, or a table of in-level rows alone would
    // be read past its end. Rows 0 to 4 have a button and row 5, the moves booster, has none, so
    // the count is 5. An in-level row placed after a begin row would land among the begin slots.
    size_t n = 0;
    while (n < std::size(kKinds) && kKinds[n].button) ++n;
    return n;
}
constexpr size_t kInLevel = CountInLevel();
}  // namespace

// A null firstLevelSetting marks a fixed level, such as the row breaker's 12. The begin rows' 0 is
// used only while there is no Configuration, and UnlockedAt then holds for each level from 0 up.
int BoosterKind::FirstLevel() const {
    if (!firstLevelSetting) return firstLevel;
    return Configuration::instance ? Configuration::instance.get()->*firstLevelSetting : firstLevel;
}

// The member pointer is not tested for null, so a new row must set stock; the same goes for
// saveStock, cost1 and cost2 in the methods below.
int BoosterKind::Stock() const { return CoreData::instance ? CoreData::instance.get()->*stock : 0; }

// Hands the number to the row's own saver unchanged; without a save it does nothing.
void BoosterKind::SaveStock(int number) const {
    if (CoreData* data = CoreData::instance.get()) (data->*saveStock)(number);
}

// Any package other than 1 gets the second price, so the caller must rule out other numbers first,
// as UI_Booster::BuyButtonClick does.
int BoosterKind::Price(int package) const {
    const Configuration* config = Configuration::instance.get();
    if (!config) return 0;
    return package == 1 ? config->*cost1 : config->*cost2;
}

// Package sizes are two settings shared by all the boosters, so the row plays no part here, unlike
// in Price.
int BoosterKind::Amount(int package) const {
    const Configuration* config = Configuration::instance.get();
    if (!config) return 0;
    return package == 1 ? config->package1Amount : config->package2Amount;
}

std::string BoosterKind::PopupName() const {
    const std::string path = popupPath;
    // In "Prefabs/Popups/RowBoosterPopup" the last slash is at index 14, so the name starts at 15
    // and the result is "RowBoosterPopup(Clone)". A path with no slash is kept whole, because npos
    // plus 1 wraps to 0.
    return path.substr(path.rfind('/') + 1) + "(Clone)";
}

// The in-level rows leave ticked null, so the first test answers false before the pointer is used.
bool BoosterKind::Ticked() const { return ticked && Configuration::instance && Configuration::instance.get()->*ticked; }

void BoosterKind::Tick(bool chosen) const {
    if (ticked && Configuration::instance) Configuration::instance.get()->*ticked = chosen;
}

// The result points into the constant table, so it stays valid for the whole run and is not the
// caller's to free.
const BoosterKind* FindBooster(BOOSTER_TYPE type) {
    for (const BoosterKind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

// Table order settles the one shared word: "rainbow" stands in two rows and the scan stops at the
// first. "moves" and "bomb" are found here too.
const BoosterKind* FindBooster(std::string_view word) {
    for (const BoosterKind& kind : kKinds)
        if (word == kind.word) return &kind;
    return nullptr;
}

// Searches the begin rows alone, so "rainbow" gives BEGIN_RAINBOW_BREAKER and "row" gives null.
const BoosterKind* FindBeginBooster(std::string_view word) {
    for (const BoosterKind& kind : BeginBoosters())
        if (word == kind.word) return &kind;
    return nullptr;
}

std::span<const BoosterKind> AllBoosters() { return kKinds; }
// This view and the next share the table's storage and meet at kInLevel, so together they cover
// each row once: five here, three there.
std::span<const BoosterKind> InLevelBoosters() { return std::span<const BoosterKind>(kKinds).first(kInLevel); }
std::span<const BoosterKind> BeginBoosters() { return std::span<const BoosterKind>(kKinds).subspan(kInLevel); }

// Slot 1 is index 0, so slot 3 gives the bomb row, while 0, a negative number or 4 gives null. The
// range test must precede the cast, which would turn a negative index into a huge one.
const BoosterKind* BeginBoosterInSlot(int slot) {
    const auto begin = BeginBoosters();
    return slot >= 1 && slot <= static_cast<int>(begin.size()) ? &begin[static_cast<size_t>(slot - 1)] : nullptr;
}

// Compares addresses, not contents, so the argument must refer into the table; a copy of a begin
// row would give 0. The colour cone's row is at index 1 and gives 2.
int BeginSlotOf(const BoosterKind& kind) {
    const auto begin = BeginBoosters();
    for (size_t k = 0; k < begin.size(); ++k)
        if (&begin[k] == &kind) return static_cast<int>(k) + 1;
    return 0;
}

// A kind with picks of 2 gets a second cell in its form, here the oven alone. The space goes
// before each form but the first, which leaves none at the end.
std::string BoosterStepForms() {
    std::string forms;
    for (const BoosterKind& kind : InLevelBoosters())
        forms += (forms.empty() ? "" : " ") + std::string(kind.word) + (kind.picks == 2 ? ":r,c:r2,c2" : ":r,c");
    return forms;
}

std::string BeginBoosterWords() {
    std::string words;
    for (const BoosterKind& kind : BeginBoosters()) words += (words.empty() ? "" : ",") + std::string(kind.word);
    return words;
}
