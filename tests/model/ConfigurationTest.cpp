/*
 * Checks two sides of Configuration: that one instance survives frame steps and scene loads, and
 * that the static accessors return the right resource paths. The instance tests build a World, add
 * copies by hand or through a registered scene, and look at Configuration::instance again after
 * World::Step, because a surplus copy is still there until the frame ends. The path tests need no
 * World. They compare AllResourcePaths with a table rebuilt here from naming patterns, then call
 * accessors directly, since the listing alone does not show what an accessor returns.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/Configuration.h"
#include "platform/World.h"

namespace {

// Searches from the roots down, so a test can compare the copies present in the whole world with a
// list of exactly one. That catches a leftover copy, which Configuration::instance alone would not
// reveal.
std::vector<Configuration*> AllConfigurations(const World& world) {
    std::vector<Configuration*> out;
    for (const auto& root : world.roots()) root->GetComponentsInChildren<Configuration>(out);
    return out;
}

// The accessor table as the level designer's sheet reads: patterns over colours and numbers.
std::map<std::string, std::string> ExpectedResourcePaths() {
    // Names that follow no colour or number pattern are spelled out here, and the loops below add
    // the rest. Only the names have to be unique: StarGold and ProgressGoldStar share one path.
    std::map<std::string, std::string> m = {
        {"NodePrefab", "Prefabs/Play/Node"},
        {"LightTilePrefab", "Prefabs/Play/TileLayer/LightTile"},
        {"DarkTilePrefab", "Prefabs/Play/TileLayer/DarkTile"},
        {"NoneTilePrefab", "Prefabs/Play/TileLayer/NoneTile"},
        {"TileBorderTop", "Prefabs/Play/TileLayer/TopBorder/"},
        {"TileBorderBottom", "Prefabs/Play/TileLayer/BottomBorder/"},
        {"TileBorderLeft", "Prefabs/Play/TileLayer/LeftBorder/"},
        {"TileBorderRight", "Prefabs/Play/TileLayer/RightBorder/"},
        {"Mask", "Prefabs/Play/Mask"},
        {"CollectibleBox", "Prefabs/Collectable Items/toy_box"},
        {"ItemColorCone", "Prefabs/items/colorcone"},
        {"Breakable", "Prefabs/Collectable Items/breakable"},
        {"RocketGeneric", "Prefabs/Collectable Items/rocket_generic"},
        {"LegoBoxGeneric", "Prefabs/Collectable Items/lego_box_generic"},
        {"Lock1", "Prefabs/Collectable Items/Locked"},
        {"ColumnRowBreaker", "Prefabs/Collectable Items/column_row_breaker"},
        {"GenericBombBreaker", "Prefabs/Collectable Items/generic_bomb"},
        {"GenericXBreaker", "Prefabs/Collectable Items/generic_cross"},
        {"RainbowExplosion", "Effects/GlowStars"},
        {"RingExplosion", "Effects/Moves Ring"},
        {"BreakableExplosion", "Effects/breakable Explosion"},
        {"MineExplosion", "Effects/toymine Explosion"},
        {"BoosterActive", "Effects/Booster Active"},
        {"StarExplode", "Effects/StarExplode"},
        {"StarGold", "Prefabs/Play/UI/StarGold"},
        {"ProgressGoldStar", "Prefabs/Play/UI/StarGold"},
        {"LoadingImage", "Prefabs/Map/Loading Image"},
    };
    // Position decides the number in an accessor's name: index n - 1 belongs to n, so 3 is orange.
    // Both spellings must keep the same order, since item paths use the lower-case word and effect
    // paths the capitalised one.
    const std::string colours[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    const std::string Colours[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};
    // These names mix Box and Cookie although the paths built from them say "box" for each colour,
    // so they cannot be derived from the colour and are listed in the same order as it.
    const std::string plainExplosion[] = {"BlueBoxExplosion",      "GreenBoxExplosion",  "OrangeCookieExplosion",
                                          "PurpleCookieExplosion", "RedCookieExplosion", "YellowCookieExplosion"};
    // For n = 3 this gives Item3Row as "Prefabs/items/orange_row", OrangeCookieExplosion as
    // "Effects/Orangebox Explosion" and Rocket3 as "Prefabs/Collectable Items/rocket_3".
    for (int n = 1; n <= 6; ++n) {
        const std::string d = std::to_string(n), c = colours[n - 1], C = Colours[n - 1];
        m["Item" + d] = "Prefabs/items/" + c + "box";
        m["Item" + d + "Bomb"] = "Prefabs/items/" + c + "_bomb";
        m["Item" + d + "Column"] = "Prefabs/items/" + c + "_column";
        m["Item" + d + "Row"] = "Prefabs/items/" + c + "_row";
        m["Item" + d + "Cross"] = "Prefabs/items/" + c + "_cross";
        m["Rocket" + d] = "Prefabs/Collectable Items/rocket_" + d;
        m["ToyMine" + d] = "Prefabs/Collectable Items/toymine_" + d;
        m["LegoBox" + d] = "Prefabs/Collectable Items/lego_box_" + d;
        m[plainExplosion[n - 1]] = "Effects/" + C + "box Explosion";
        m["BreakerExplosion" + d] = "Effects/" + C + " Bomb Explosion";
        m["ColRowBreaker" + d] = "Effects/" + C + " Striped";
        m["ColumnBreakerAnimation" + d] = "Stripes/StripeAnim" + d;
        m["BigColumnBreakerAnimation" + d] = "Stripes/BigStripeAnim" + d;
    }
    // Both ends are included and the numbers are not padded: toy_1 up to toy_20.
    for (int k = 1; k <= 20; ++k)
        m["Collectible" + std::to_string(k)] = "Prefabs/Collectable Items/toy_" + std::to_string(k);
    for (int k = 1; k <= 3; ++k)
        m["Waffle" + std::to_string(k)] = "Prefabs/Collectable Items/waffle_" + std::to_string(k);
    // The steps leave gaps and some say BeginStep, so no loop over numbers can produce them. Each
    // accessor has the same name as its prefab.
    for (const char* step :
         {"Level1Step1",       "Level1Step2",       "Level1Step3",       "Level2Step1",  "Level2Step2",  "Level2Step3",
          "Level3Step1",       "Level3Step2",       "Level3Step3",       "Level3Step4",  "Level3Step5",  "Level4Step1",
          "Level4Step2",       "Level4Step3",       "Level5Step1",       "Level5Step2",  "Level6Step1",  "Level7Step1",
          "Level7Step2",       "Level9Step1",       "Level10BeginStep1", "Level12Step1", "Level12Step2", "Level13Step1",
          "Level13Step2",      "Level15Step1",      "Level15Step2",      "Level16Step1", "Level18Step1", "Level18Step2",
          "Level20BeginStep1", "Level23BeginStep1", "Level25Step1",      "Level25Step2", "Level31Step1", "Level61Step1",
          "Level76Step1"})
        m[step] = std::string("Prefabs/Play/Help/") + step;
    return m;
}

}  // namespace

TEST(Configuration, TheFirstInstanceRulesAndALaterCopyRemovesItself) {
    World::RegisterScene("configuration-test-empty", [](World&) {});
    World world;
    // Held through a Ref rather than a raw pointer, so that the test can still ask whether the
    // object exists after it may have been destroyed.
    Ref<SceneObject> firstObject = world.CreateObject("Configuration");
    Configuration* first = firstObject->AddComponent<Configuration>();
    first->swapTime = 0.3f;
    // The instance is already set when AddComponent returns; no Step is needed first.
    EXPECT_EQ(Configuration::instance, first);

    Ref<SceneObject> secondObject = world.CreateObject("Configuration");
    Configuration* second = secondObject->AddComponent<Configuration>();
    // A value unlike the first copy's 0.3, so the check after the step can tell whose tuning is in
    // force.
    second->swapTime = 9.0f;
    EXPECT_EQ(Configuration::instance, first);
    EXPECT_TRUE(firstObject->dontDestroyOnLoad());
    EXPECT_TRUE(secondObject->dontDestroyOnLoad());  // marked too, though it is on its way out

    // The surplus copy goes only when the frame ends. From here on its Ref reads as false, and the
    // raw pointer "second" must not be used.
    world.Step();
    EXPECT_FALSE(secondObject);
    ASSERT_TRUE(Configuration::instance);
    EXPECT_FLOAT_EQ(Configuration::instance->swapTime, 0.3f);

    // Loading a scene with nothing in it shows that the first object lives on because it was
    // marked, not because the new scene supplied another.
    ASSERT_TRUE(world.LoadSceneNow("configuration-test-empty"));
    world.Step();
    EXPECT_TRUE(firstObject);
    EXPECT_EQ(Configuration::instance, first);
}

// Every scene carries its own copy; entering one again must not reset the tuning.
TEST(Configuration, AScenesOwnCopyChangesNothingOnceOneExists) {
    // Being static, the counter can be used by the lambda without a capture. It also outlives the
    // test body, so it is set to zero again in case the test is repeated in one process.
    static int builds = 0;
    builds = 0;
    World::RegisterScene("configuration-test-with-copy", [](World& w) {
        Configuration* c = w.CreateObject("Configuration")->AddComponent<Configuration>();
        // Stamps each copy with its build number, 1 for the first load and 2 for the second, so
        // hintDelay tells which copy is being read.
        c->hintDelay = static_cast<float>(++builds);
    });
    World world;
    ASSERT_TRUE(world.LoadSceneNow("configuration-test-with-copy"));
    world.Step();
    ASSERT_TRUE(Configuration::instance);
    Configuration* first = Configuration::instance.get();

    ASSERT_TRUE(world.LoadSceneNow("configuration-test-with-copy"));
    world.Step();
    // Proves that the builder ran again; otherwise the checks below would pass simply because no
    // second copy was ever made.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Configuration::instance, first);
    EXPECT_FLOAT_EQ(Configuration::instance->hintDelay, 1.0f);
    EXPECT_EQ(AllConfigurations(world), std::vector<Configuration*>{first});
}

TEST(ConfigurationPaths, EveryAccessorIsListedOnceWithItsPath) {
    const auto listed = Configuration::AllResourcePaths();
    std::map<std::string, std::string> byName;
    for (const auto& [name, path] : listed) {
        // emplace keeps the existing entry and reports false for a repeated name, which would
        // otherwise vanish unnoticed in the map.
        EXPECT_TRUE(byName.emplace(name, path).second) << "listed twice: " << name;
    }
    // Comparing whole maps fails on a missing name, an extra name and a wrong path alike, so a new
    // accessor needs an entry in the expected table too.
    EXPECT_EQ(byName, ExpectedResourcePaths());
}

TEST(ConfigurationPaths, AccessorsReturnTheListedPaths) {
    struct Case {
        std::string (*accessor)();
        const char* path;
    };
    // A sample across the patterns, including the last toy, a border folder and a BeginStep, to
    // tie the accessors themselves to the listing.
    const Case cases[] = {
        {&Configuration::Item3Row, "Prefabs/items/orange_row"},
        {&Configuration::Item6Cross, "Prefabs/items/yellow_cross"},
        {&Configuration::TileBorderRight, "Prefabs/Play/TileLayer/RightBorder/"},
        {&Configuration::Collectible20, "Prefabs/Collectable Items/toy_20"},
        {&Configuration::Lock1, "Prefabs/Collectable Items/Locked"},
        {&Configuration::BigColumnBreakerAnimation4, "Stripes/BigStripeAnim4"},
        {&Configuration::Level10BeginStep1, "Prefabs/Play/Help/Level10BeginStep1"},
        {&Configuration::LoadingImage, "Prefabs/Map/Loading Image"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.accessor(), c.path);
}

TEST(ConfigurationPaths, TheProgressStarIsTheGoldStar) {
    EXPECT_EQ(Configuration::ProgressGoldStar(), Configuration::StarGold());
}

TEST(ConfigurationPaths, CookieNamedExplosionsLoadTheBoxExplosions) {
    const std::pair<std::string (*)(), const char*> cases[] = {
        {&Configuration::BlueBoxExplosion, "Effects/Bluebox Explosion"},
        {&Configuration::GreenBoxExplosion, "Effects/Greenbox Explosion"},
        {&Configuration::OrangeCookieExplosion, "Effects/Orangebox Explosion"},
        {&Configuration::PurpleCookieExplosion, "Effects/Purplebox Explosion"},
        {&Configuration::RedCookieExplosion, "Effects/Redbox Explosion"},
        {&Configuration::YellowCookieExplosion, "Effects/Yellowbox Explosion"},
    };
    for (const auto& [accessor, path] : cases) EXPECT_EQ(accessor(), path);
}

TEST(ConfigurationPaths, OnlyTheBorderFoldersEndInASlash) {
    std::set<std::string> folders;
    // back() is defined only for a string with at least one character, so the loop relies on the
    // listed paths not being empty.
    for (const auto& [name, path] : Configuration::AllResourcePaths())
        if (path.back() == '/') folders.insert(name);
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_EQ(folders,
              (std::set<std::string>{"TileBorderTop", "TileBorderBottom", "TileBorderLeft", "TileBorderRight"}));
}
