// One name for each thing on screen, in the game's own words: every label of every template, the
// boosters' purchase popups named as their lessons name them, and banner tips that follow what the
// player has been shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "boosters/BoosterKinds.h"
#include "content/Content.h"
#include "model/Configuration.h"
#include "monetisation/HouseAds.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
// Takes a copy, so the caller's string is untouched. The lambda takes unsigned char because
// tolower is undefined for negative values, which a plain char can hold for bytes outside ASCII.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
// Gathers the labels of the object and everything below it. The strings are copies, so they stay
// valid after the object is destroyed.
std::vector<std::string> TextsOf(const SceneObject* o) {
    std::vector<std::string> out;
    std::vector<Text*> texts;
    o->GetComponentsInChildren(texts);
    for (const Text* t : texts) out.push_back(t->text);
    return out;
}
class Words : public ::testing::Test {
protected:
    void SetUp() override { RegisterContent(); }
    World world;
};
}  // namespace

TEST_F(Words, NoTemplateSaysAnotherNameForAThingOrATrademark) {
    std::vector<std::string> paths;
    // The accessors do not cover everything with words on it, so the boosters' purchase popups and
    // the house ads are added by path.
    for (const auto& [name, path] : Configuration::AllResourcePaths()) paths.push_back(path);
    for (const BoosterKind& kind : AllBoosters()) paths.push_back(kind.popupPath);
    for (const char* path :
         {"Prefabs/Ads/HouseBanner", "Prefabs/Ads/HouseInterstitial", "Prefabs/Ads/HouseRewardedVideo"})
        paths.push_back(path);
    int read = 0;
    for (const std::string& path : paths) {
        // Paths without a template are skipped, not failed; whether accessors have their templates
        // is for the templates test to say.
        SceneObject* o = Resources::Template(path) ? world.Instantiate(path) : nullptr;
        if (!o) continue;
        std::vector<std::string> texts = TextsOf(o);
        // The banner's tips are kept in its lines list, so reading the labels alone would not
        // cover them all.
        if (const auto* banner = o->GetComponent<HouseBanner>())
            for (const auto& line : banner->lines) texts.push_back(line.text);
        for (const std::string& text : texts) {
            ++read;
            // The words must be lower case because the text is lowered before the search. Matching
            // is by substring, so "require" also catches "required" and "requires".
            for (const char* word : {"lego", "hammer", "mallet", "blaster", "magic wand", "require"})
                EXPECT_EQ(Lower(text).find(word), std::string::npos) << path << ": \"" << text << "\"";
        }
        world.Destroy(o);
    }
    // If nothing were instantiated, the loop above would pass without checking anything; this
    // count rules that out.
    EXPECT_GT(read, 100) << "the templates' labels were read";
}

TEST_F(Words, EachBoosterIsSoldUnderTheNameItsLessonTeaches) {
    const struct {
        BOOSTER_TYPE type;
        const char* title;
    } cases[] = {
        {BOOSTER_TYPE::SINGLE_BREAKER, "Single Breaker"},
        {BOOSTER_TYPE::ROW_BREAKER, "Row Breaker"},
        {BOOSTER_TYPE::COLUMN_BREAKER, "Column Breaker"},
        {BOOSTER_TYPE::RAINBOW_BREAKER, "Rainbow"},
        {BOOSTER_TYPE::OVEN_BREAKER, "Oven"},
    };
    for (const auto& c : cases) {
        SceneObject* o = world.Instantiate(FindBooster(c.type)->popupPath);
        ASSERT_NE(o, nullptr);
        const std::vector<std::string> texts = TextsOf(o);
        // The title has to be a whole label with the same capitals; the name inside a longer
        // sentence does not count.
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.title), texts.end()) << c.title;
        // The lesson's sentence uses the same name.
        const std::string lesson = Lower(c.title);
        bool taught = false;
        // First steps are found by accessor name: it starts with "Level" and contains "Step1".
        for (const auto& [name, path] : Configuration::AllResourcePaths())
            if (name.rfind("Level", 0) == 0 && name.find("Step1") != std::string::npos)
                if (SceneObject* step = world.Instantiate(path)) {
                    // The sentence must open with the name: for "Oven", a text starting "The oven"
                    // matches, while "Use the oven" finds it at position 4 and does not. One match
                    // in any label of any first step is enough.
                    for (const std::string& t : TextsOf(step)) taught |= Lower(t).find("the " + lesson) == 0;
                    world.Destroy(step);
                }
        EXPECT_TRUE(taught) << "no lesson says \"The " << lesson << "\"";
        world.Destroy(o);
    }
}

TEST_F(Words, BannerTipsFollowWhatThePlayerHasBeenShown) {
    SceneObject* o = world.Instantiate("Prefabs/Ads/HouseBanner");
    ASSERT_NE(o, nullptr);
    const auto* banner = o->GetComponent<HouseBanner>();
    ASSERT_NE(banner, nullptr);
    // Equality with a one-element list: on level 1 the player gets this tip and no other.
    EXPECT_EQ(banner->LinesFor(1), std::vector<std::string>{"Tip: tap touching pieces of one colour"});
    // Level 6 is the last one before boosters are allowed to be mentioned. These searches are
    // case-sensitive, so "Booster" with its capital is what is looked for.
    for (const std::string& line : banner->LinesFor(6)) {
        EXPECT_EQ(line.find("Booster"), std::string::npos) << "no booster before level 7: " << line;
        EXPECT_EQ(line.find("toys"), std::string::npos) << line;
    }
    // By the last level no tip is held back any more, so every line must be offered.
    EXPECT_EQ(banner->LinesFor(200).size(), banner->lines.size());
}
