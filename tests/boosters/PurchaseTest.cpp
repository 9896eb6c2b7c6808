// Buying boosters with coins, and the begin boosters spent as the board is built.
#include <gtest/gtest.h>

#include <string>

#include "boosters/BoosterFixture.h"
#include "platform/Text.h"

namespace {
using B = BOOSTER_TYPE;

// Every package of every booster of the bar, pinned on purpose to the prices and amounts the
// tuning writes down: what the popup shows is what the purse pays and the stock gets.
struct PackageCase {
    const char* what;
    B type;
    int package, price, amount;
};
void PrintTo(const PackageCase& c, std::ostream* os) { *os << c.what; }

// The text of a package button's part ("Amount", "Cost1" ...), as the open popup shows it.
const Text* PartOf(const SceneObject* o, const std::string& name) {
    if (o->name == name) return o->GetComponent<Text>();
    for (size_t k = 0; k < o->childCount(); ++k)
        if (const Text* found = PartOf(o->GetChild(k), name)) return found;
    return nullptr;
}
std::string PackageText(const World& world, int package, const std::string& part) {
    const SceneObject* button = world.Find("BuyPackage" + std::to_string(package) + "Button");
    const Text* text = button ? PartOf(button, part) : nullptr;
    return text ? text->text : "<none>";
}
}  // namespace

class BuyPackage : public BoosterFixture, public ::testing::WithParamInterface<PackageCase> {};

// Exactly the price buys: the purse is empty, the stock is the package, the booster is armed and
// the board handed back, and the next touch fires it.
TEST_P(BuyPackage, WithExactlyTheShownPriceArmsTheBooster) {
    const PackageCase& c = GetParam();
    const BoosterKind& kind = *FindBooster(c.type);
    PlayWith(LevelBuilder(Checkerboard(4, 4)), 30, 0, 0);
    CoreData::instance->SavePlayerCoin(c.price);
    PressButton(c.type);
    ASSERT_EQ(Open(kind.PopupName()), 1);
    const std::string package = std::to_string(c.package);
    EXPECT_EQ(PackageText(world, c.package, "Amount"), "x" + std::to_string(c.amount));
    EXPECT_EQ(PackageText(world, c.package, "Cost" + package), std::to_string(c.price));
    PressNamed("BuyPackage" + package + "Button");
    EXPECT_EQ(CoreData::instance->GetPlayerCoin(), 0);
    EXPECT_EQ(Stock(c.type), c.amount);
    EXPECT_EQ(SavedStock(c.type), c.amount);
    EXPECT_EQ(Label(c.type), std::to_string(c.amount));
    EXPECT_TRUE(Armed(c.type));
    EXPECT_EQ(board().state, GAME_STATE::WAITING_USER_SWAP);
    world.RunFor(1.0);
    EXPECT_EQ(Open(kind.PopupName()), 0);

    Touch(1, 1);
    if (c.type == B::OVEN_BREAKER) Touch(2, 2);
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(board().booster, B::NONE);
    EXPECT_EQ(Stock(c.type), c.amount - 1);
    EXPECT_EQ(Label(c.type), std::to_string(c.amount - 1));
}

INSTANTIATE_TEST_SUITE_P(Packages, BuyPackage,
                         ::testing::Values(PackageCase{"single package 1", B::SINGLE_BREAKER, 1, 24, 3},
                                           PackageCase{"single package 2", B::SINGLE_BREAKER, 2, 56, 8},
                                           PackageCase{"row package 1", B::ROW_BREAKER, 1, 30, 3},
                                           PackageCase{"row package 2", B::ROW_BREAKER, 2, 70, 8},
                                           PackageCase{"column package 1", B::COLUMN_BREAKER, 1, 30, 3},
                                           PackageCase{"column package 2", B::COLUMN_BREAKER, 2, 70, 8},
                                           PackageCase{"rainbow package 1", B::RAINBOW_BREAKER, 1, 45, 3},
                                           PackageCase{"rainbow package 2", B::RAINBOW_BREAKER, 2, 105, 8},
                                           PackageCase{"oven package 1", B::OVEN_BREAKER, 1, 30, 3},
                                           PackageCase{"oven package 2", B::OVEN_BREAKER, 2, 70, 8}),
                         CaseName<PackageCase>);

using Purchase = BoosterFixture;

// One coin short: nothing is spent, nothing is stocked, the popup stays and says why.
TEST_F(Purchase, ShortOfCoinsSpendsNothing) {
    const BoosterKind& kind = *FindBooster(B::ROW_BREAKER);
    PlayWith(LevelBuilder(Checkerboard(4, 4)), 30, 0, 0);
    CoreData::instance->SavePlayerCoin(kind.Price(2) - 1);
    PressButton(B::ROW_BREAKER);
    PressNamed("BuyPackage2Button");
    EXPECT_EQ(CoreData::instance->GetPlayerCoin(), kind.Price(2) - 1);
    EXPECT_EQ(Stock(B::ROW_BREAKER), 0);
    EXPECT_EQ(board().booster, B::NONE);
    EXPECT_EQ(board().state, GAME_STATE::OPENING_POPUP);
    EXPECT_EQ(Open(kind.PopupName()), 1);
    EXPECT_NE(world.Find("NotEnoughCoins"), nullptr);
    EXPECT_EQ(Open("ShopPopupPlay(Clone)"), 1) << "the level's coin shop is shown";
}

// Two presses within a second buy once.
TEST_F(Purchase, TwoPressesWithinASecondBuyOnce) {
    const BoosterKind& kind = *FindBooster(B::SINGLE_BREAKER);
    PlayWith(LevelBuilder(Checkerboard(4, 4)), 30, 0, 0);
    CoreData::instance->SavePlayerCoin(3 * kind.Price(1));
    PressButton(B::SINGLE_BREAKER);
    auto* shop = world.Find(kind.PopupName())->GetComponent<UI_Booster>();
    shop->BuyButtonClick(1);
    world.RunFor(0.4);
    shop->BuyButtonClick(1);
    EXPECT_EQ(CoreData::instance->GetPlayerCoin(), 2 * kind.Price(1));
    EXPECT_EQ(Stock(B::SINGLE_BREAKER), kind.Amount(1));
}

// The buy buttons take presses again a second after a purchase.
TEST(PurchaseDebounce, EndsAfterASecond) {
    World w;
    auto* shop = w.CreateObject("Shop")->AddComponent<UI_Booster>();
    shop->BuyButtonClick(1);  // no purse: buys nothing, but the debounce still starts
    EXPECT_TRUE(shop->clicking);
    w.RunFor(0.9);
    EXPECT_TRUE(shop->clicking);
    w.RunFor(0.2);
    EXPECT_FALSE(shop->clicking);
}

// The begin boosters ticked before the level: five more moves, then a colour cone and a bomb on
// two different plain pieces, each taking one from its stock.
TEST_F(Purchase, BeginBoostersAreSpentAsTheBoardIsBuilt) {
    itemGrid& b = Play(LevelBuilder(Checkerboard(5, 5)).Set("moves", 20), 1, 30, false);
    for (B type : {B::BEGIN_FIVE_MOVES, B::BEGIN_RAINBOW_BREAKER, B::BEGIN_BOMB_BREAKER})
        FindBooster(type)->SaveStock(2);
    config->beginFiveMoves = config->beginRainbow = config->beginBombBreaker = true;
    ASSERT_TRUE(world.RunUntil([this] { return StartSequenceOver(); }, kStartSeconds));
    EXPECT_EQ(b.moveLeft, 20 + config->plusMoves);
    EXPECT_EQ(Count([](const Item& p) { return p.type == ITEM_TYPE::ITEM_COLORCONE; }), 1) << Kinds();
    EXPECT_EQ(Count([](const Item& p) { return Item::IsBombBreaker(p.type); }), 1) << Kinds();
    for (B type : {B::BEGIN_FIVE_MOVES, B::BEGIN_RAINBOW_BREAKER, B::BEGIN_BOMB_BREAKER})
        EXPECT_EQ(SavedStock(type), 1) << FindBooster(type)->word;
    EXPECT_FALSE(config->beginRainbow);
    EXPECT_FALSE(config->beginBombBreaker);
}

// A tick with nothing in stock gives nothing and never takes the stock below 0.
TEST_F(Purchase, ABeginBoosterWithoutStockGivesNothing) {
    itemGrid& b = Play(LevelBuilder(Checkerboard(5, 5)).Set("moves", 20), 1, 30, false);
    for (B type : {B::BEGIN_FIVE_MOVES, B::BEGIN_RAINBOW_BREAKER, B::BEGIN_BOMB_BREAKER})
        FindBooster(type)->SaveStock(0);
    config->beginFiveMoves = config->beginRainbow = config->beginBombBreaker = true;
    ASSERT_TRUE(world.RunUntil([this] { return StartSequenceOver(); }, kStartSeconds));
    EXPECT_EQ(b.moveLeft, 20);
    EXPECT_EQ(Specials(), 0) << Kinds();
    for (B type : {B::BEGIN_FIVE_MOVES, B::BEGIN_RAINBOW_BREAKER, B::BEGIN_BOMB_BREAKER})
        EXPECT_EQ(SavedStock(type), 0) << FindBooster(type)->word;
}
