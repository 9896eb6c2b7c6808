// The booster table is where a new booster starts: a row left half filled, or one that says
// something the popup, the save or the tutorial does not, is caught here.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "boosters/BoosterFixture.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "tutorial/StepTable.h"
#include "ui/PopupOpener.h"

namespace {
bool SpriteExists(const std::string& name) {
    return std::filesystem::exists(std::filesystem::path(Resources::AssetRoot()) / "sprites" / (name + ".svg"));
}

std::string TextOf(const SceneObject* root, const std::string& path) {
    const SceneObject* at = root;
    size_t from = 0;
    while (at && from <= path.size()) {
        const size_t slash = std::min(path.find('/', from), path.size());
        at = at->FindChild(path.substr(from, slash - from));
        from = slash + 1;
    }
    const Text* text = at ? at->GetComponent<Text>() : nullptr;
    return text ? text->text : "<no " + path + ">";
}
}  // namespace

// Each row has every part its kind needs, and none that only the other kind reads.
TEST(BoosterKinds, EveryRowIsComplete) {
    std::set<std::string> buttons, popups, keys, inLevelWords, beginWords;
    for (const BoosterKind& kind : AllBoosters()) {
        SCOPED_TRACE(kind.buttonName);
        EXPECT_EQ(FindBooster(kind.type), &kind);
        EXPECT_TRUE(*kind.word && *kind.title && *kind.tells);
        EXPECT_TRUE(SpriteExists(kind.picture)) << kind.picture;
        ASSERT_NE(kind.saveKey, nullptr);
        EXPECT_TRUE(kind.stock && kind.saveStock && kind.cost1 && kind.cost2);
        EXPECT_TRUE(buttons.insert(kind.buttonName).second);
        EXPECT_TRUE(popups.insert(kind.popupPath).second);
        EXPECT_TRUE(keys.insert(*kind.saveKey).second);
        EXPECT_TRUE((kind.inLevel() ? inLevelWords : beginWords).insert(kind.word).second);
        if (kind.inLevel()) {
            EXPECT_TRUE(kind.marker && kind.amount && kind.opener && kind.click);
            EXPECT_TRUE(kind.takes && kind.fire && kind.firedSound);
            EXPECT_TRUE(kind.picks == 1 || kind.picks == 2);
            EXPECT_FALSE(kind.ticked || kind.firstLevelSetting);
        } else {
            EXPECT_TRUE(kind.ticked && kind.firstLevelSetting);
            EXPECT_TRUE(SpriteExists(kind.slotPicture)) << kind.slotPicture;
            EXPECT_FALSE(kind.marker || kind.amount || kind.opener || kind.click || kind.takes || kind.fire);
            EXPECT_EQ(BeginBoosterInSlot(BeginSlotOf(kind)), &kind);
        }
    }
    EXPECT_EQ(InLevelBoosters().size() + BeginBoosters().size(), AllBoosters().size());
    for (const BoosterKind& kind : BeginBoosters())
        EXPECT_FALSE(kind.inLevel()) << kind.buttonName << ": the bar's rows come first, then the begin boosters'";
}

// The tutorial level of each row teaches it: the bar's booster by a second step on its button,
// the begin booster by a step on the map.
TEST(BoosterKinds, EveryBoosterIsTaughtOnItsLevel) {
    for (const BoosterKind& kind : InLevelBoosters()) {
        const TutorialStep* step = FindTutorialStep(kind.tutorialLevel, 1, StepShownBy::BoosterButton);
        ASSERT_NE(step, nullptr) << kind.word;
        EXPECT_EQ(kind.tutorialLevel, kind.FirstLevel()) << kind.word;
    }
    for (const BoosterKind& kind : BeginBoosters())
        EXPECT_NE(FindTutorialStep(kind.tutorialLevel, 0, StepShownBy::ShowOnMap), nullptr) << kind.word;
}

using BoosterRows = BoosterFixture;

// A stock saved through a row lands in the save file under that row's key, and only there.
TEST_F(BoosterRows, EachStockIsSavedUnderItsOwnKey) {
    PlayWith(LevelBuilder(Checkerboard(3, 3)), 30, 0, 0);
    const auto all = AllBoosters();
    for (size_t k = 0; k < all.size(); ++k) {
        const int stock = 7 + static_cast<int>(k);
        all[k].SaveStock(stock);
        for (size_t other = 0; other < all.size(); ++other)
            EXPECT_EQ(SavedStock(all[other].type), other <= k ? 7 + static_cast<int>(other) : 0)
                << "after saving " << all[k].buttonName << ", " << *all[other].saveKey;
        EXPECT_EQ(all[k].Stock(), stock);
    }
    // Every stock the save holds belongs to a row.
    const auto bytes = Files::ReadAll(CoreData::SavePath());
    ASSERT_TRUE(bytes);
    std::set<std::string> stocks, rows;
    const nlohmann::json save = nlohmann::json::parse(*SaveFile::Decode(*bytes));
    for (const auto& [key, value] : save.items())
        if (value.is_number() && key != Configuration::player_coin && key != Configuration::opened_level)
            stocks.insert(key);
    for (const BoosterKind& kind : AllBoosters()) rows.insert(*kind.saveKey);
    EXPECT_EQ(stocks, rows);
}

// The purchase popup a row registers shows the row's title, line, picture, package sizes and
// prices.
TEST_F(BoosterRows, EachPurchasePopupShowsItsRow) {
    PlayWith(LevelBuilder(Checkerboard(3, 3)), 30, 0, 0);
    for (const BoosterKind& kind : AllBoosters()) {
        SCOPED_TRACE(kind.popupPath);
        SceneObject* popup = world.Instantiate(kind.popupPath, world.Find("Canvas"));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->name, kind.PopupName());
        world.RunFrames(2);
        EXPECT_EQ(TextOf(popup, "Ribbon/Title"), kind.title);
        EXPECT_EQ(TextOf(popup, "Tells"), kind.tells);
        const SceneObject* picture = popup->FindChild("Picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetComponent<Image>()->sprite.path, std::string("sprites/") + kind.picture + ".svg");
        for (int package : {1, 2}) {
            const std::string button = "BuyPackage" + std::to_string(package) + "Button";
            EXPECT_EQ(TextOf(popup, button + "/Amount"), "x" + std::to_string(kind.Amount(package)));
            EXPECT_EQ(TextOf(popup, button + "/Price/Cost" + std::to_string(package)),
                      std::to_string(kind.Price(package)));
            EXPECT_GT(kind.Price(package), 0);
        }
        world.Destroy(popup);
        world.RunFrames(1);
    }
}

// The bar builds one button per in-level row, named by it and opening its popup.
TEST_F(BoosterRows, TheBarHasAButtonPerRow) {
    PlayWith(LevelBuilder(Checkerboard(3, 3)), 30, 0, 0);
    for (const BoosterKind& kind : InLevelBoosters()) {
        SceneObject* button = Bar().Button(kind.type);
        ASSERT_NE(button, nullptr) << kind.word;
        EXPECT_EQ(button->name, kind.buttonName);
        EXPECT_EQ(Bar().Marker(kind.type)->parent(), button);
        ASSERT_NE(Bar().Opener(kind.type), nullptr);
        EXPECT_TRUE(Bar().Opener(kind.type)->popupPrefab == Resources::Template(kind.popupPath)) << kind.word;
    }
}
