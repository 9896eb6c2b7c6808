/*
 * Plays the map scene through the headless game and checks what a player would see there: level
 * states, stars, scrolling, popups and the shop. A test starts the game, puts progress straight
 * into the live singletons, goes through the title's play button, and then compares scene objects
 * or the JSON dump with that progress. The order matters: Start has to come before CoreData,
 * Configuration or StageLoader are touched, and progress is saved before the map opens when its
 * first look is under test. Scrolling is judged by the y of the scroll content, which is 0 at the
 * bottom of the map and falls to lowestContentY at the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/StageLoader.h"
#include "map/MapFixture.h"
#include "map/UILevel.h"
#include "map/UIScrollViewport.h"
#include "model/Configuration.h"
#include "monetisation/CoinPurchase.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/headless/ScriptedInput.h"
#include "progress/CoreData.h"

namespace {
class Map : public GameFixture {
protected:
    // Levels 1 to 8 get a file here, so level 9 is the first without one. Tests that open higher
    // levels write the further files themselves before Start.
    void SetUp() override {
        GameFixture::SetUp();
        for (int n = 1; n <= 8; ++n) WriteLevel(n, OneTapWin());
    }
    // From the title to the map, once the fade has gone.
    void OpenMap() { Do("click PlayButton; wait 1.6"); }
    // The result of Find is dereferenced unchecked, so the map must be open and n must be a level
    // it has.
    UILevel& Button(int n) { return *Find("Level " + std::to_string(n))->GetComponent<UILevel>(); }
    // One character per star from star1 to star3, G where the sprite's path contains "gold". Two
    // earned stars therefore read "GG-".
    std::string StarLooks(int n) {
        std::string out;
        for (const auto& star : {Button(n).star1, Button(n).star2, Button(n).star3})
            out += star->sprite.path.find("gold") != std::string::npos ? 'G' : '-';
        return out;
    }
    float ContentY() { return map().scrollContent->localPosition.y; }
    // Where the map shows level n: the content's place that puts its button mid-screen.
    float CentredOn(int n) {
        // Child n is taken to be level n, so child 0 is something other than a level. On a canvas
        // 1280 high, a button at y = 2000 gives 640 - 2000 = -1360. The result is not limited to
        // the scroll range, so near either end of the map the content may rightly stand elsewhere.
        return map().canvasHeight * 0.5f - map().levels->GetChild(static_cast<size_t>(n))->localPosition.y;
    }
};
}  // namespace

TEST_F(Map, ANewPlayerSeesLevelOneCurrentWithThePointerAndTheRestLocked) {
    Start();
    OpenMap();
    EXPECT_EQ(Dump()["scene"], "Map");
    EXPECT_EQ(Button(1).status, MAP_LEVEL_STATUS::CURRENT);
    EXPECT_NE(Button(1).background->sprite.path.find("level_current"), std::string::npos);
    for (int n : {2, 3, 100, 200}) EXPECT_EQ(Button(n).status, MAP_LEVEL_STATUS::LOCKED) << n;
    // Shows that the child index equals the level number, which CentredOn depends on.
    EXPECT_EQ(map().levels->GetChild(200)->name, "Level 200");
    // The total counts three stars for each level opened so far, here just level 1.
    EXPECT_EQ(TextOf("StarText"), "0/3");
    SceneObject* pointer = Find("TargetPointer");
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->parent(), map().levels.get());
    EXPECT_NEAR(pointer->localPosition.x, Find("Level 1")->localPosition.x, 0.01);
    EXPECT_GT(pointer->localPosition.y, Find("Level 1")->localPosition.y);
    // The lowest and highest points over two seconds are kept, so the check does not depend on
    // where in its swing the pointer starts.
    float low = pointer->localPosition.y, high = low;
    for (int k = 0; k < 20; ++k) {
        Do("wait 0.1");
        low = std::min(low, pointer->localPosition.y);
        high = std::max(high, pointer->localPosition.y);
    }
    EXPECT_GT(high - low, 15) << "it bobs";
    // Levels without a file are "soon"; those with one are not.
    EXPECT_FALSE(Find("Level 8")->FindChild("ComingSoon")->activeSelf());
    EXPECT_TRUE(Find("Level 9")->FindChild("ComingSoon")->activeSelf());
}

TEST_F(Map, AnAdvancedPlayerSeesStatesAndStars) {
    Start();
    CoreData& data = *CoreData::instance;
    data.SaveOpendedLevel(6);
    const int stars[] = {0, 3, 2, 1, 0, 2};  // levels 1..5; level 0 unused
    for (int n = 1; n <= 5; ++n) data.SaveLevelStatistics(n, 100 * n, stars[n]);
    OpenMap();
    // Earned stars are 3 + 2 + 1 + 0 + 2 = 8, out of 3 for each of the 6 opened levels, the
    // current one included.
    EXPECT_EQ(TextOf("StarText"), "8/18");
    EXPECT_EQ(StarLooks(1), "GGG");
    EXPECT_EQ(StarLooks(2), "GG-");
    EXPECT_EQ(StarLooks(3), "G--");
    EXPECT_EQ(StarLooks(4), "---");  // no star earned: as the scene made them
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Button(n).status, MAP_LEVEL_STATUS::OPENED) << n;
    EXPECT_EQ(Button(6).status, MAP_LEVEL_STATUS::CURRENT);
    EXPECT_EQ(StarLooks(6), "---");
    EXPECT_EQ(Button(7).status, MAP_LEVEL_STATUS::LOCKED);
    EXPECT_NEAR(ContentY(), CentredOn(6), 0.01) << "no level played yet: centred on the current one";
}

TEST_F(Map, TheLastLevelWhenCurrentShowsItsStars) {
    Start();
    CoreData::instance->SaveOpendedLevel(200);
    CoreData::instance->SaveLevelStatistics(200, 500, 2);
    OpenMap();
    // There is no level 201 to move on to, so level 200 stays current after it has been won, and
    // its stars must show on a current button.
    EXPECT_EQ(Button(200).status, MAP_LEVEL_STATUS::CURRENT);
    EXPECT_EQ(StarLooks(200), "GG-");
    EXPECT_LE(ContentY(), 0.0f);
    EXPECT_GE(ContentY(), map().lowestContentY) << "the top of the map, not beyond";
}

// A save may hold any 32-bit number: beyond the last level the map counts the last.
TEST_F(Map, AnOpenedLevelBeyondTheLastCountsAsTheLast) {
    // One past the end, then two values whose product with 3 no longer fits a signed 32-bit int:
    // the total has to be worked out from the limited level.
    for (const int opened : {201, 1000000000, 2147483647}) {
        SCOPED_TRACE(opened);
        Start();
        CoreData::instance->SaveOpendedLevel(opened);
        CoreData::instance->SaveLevelStatistics(1, 100, 3);
        CoreData::instance->SaveLevelStatistics(2, 100, 2147483647);  // no more than 3 count
        OpenMap();
        // Level 1 gives 3 and level 2 is cut to 3, making 6; the total is 200 * 3 = 600.
        EXPECT_EQ(TextOf("StarText"), "6/600");
        EXPECT_EQ(Button(200).status, MAP_LEVEL_STATUS::CURRENT);
        EXPECT_EQ(Button(199).status, MAP_LEVEL_STATUS::OPENED);
    }
}

TEST_F(Map, TappingALockedLevelOnlyClicks) {
    Start();
    OpenMap();
    // Level 3 has a file from SetUp, so it is the lock that stops the tap and not a level that
    // fails to load.
    Do("click Level 3; wait 1");
    EXPECT_TRUE(Dump()["popups"].empty());
    EXPECT_EQ(StageLoader::instance->Stage, 0);
    Do("click Level 1; wait 1");
    EXPECT_TRUE(IsOpen("LevelPopup(Clone)")) << Dump().dump();
    EXPECT_EQ(StageLoader::instance->Stage, 1);
}

TEST_F(Map, TheBackKeyClosesTheStartPopupThenLeadsToTheTitle) {
    Start();
    OpenMap();
    Do("click Level 1; wait 1; back; wait 0.1");
    EXPECT_FALSE(IsOpen("LevelPopup(Clone)"));
    EXPECT_FALSE(driver->ended());
    // The wait lets the popup finish closing, so the second press finds the bare map and leads
    // back to the title.
    Do("wait 1; back; wait 2");
    EXPECT_FALSE(driver->ended()) << "nothing quits without a question";
    EXPECT_EQ(Dump()["scene"], "Title");
}

TEST_F(Map, AnUnloadableLevelShowsAMessageAndNothingElse) {
    WriteLevelText(2, "{ this is not a level");
    Start();
    // Level 2 must be open, or the tap would stop at the lock and the broken file would not be
    // read for it.
    CoreData::instance->SaveOpendedLevel(2);
    OpenMap();
    const int life = Dump()["life"];
    Do("click Level 2; wait 1");
    EXPECT_TRUE(Dump()["popups"].empty());
    EXPECT_EQ(TextOf("MessageText"), "Level 2 cannot be loaded");
    EXPECT_EQ(StageLoader::instance->Stage, 0);
    EXPECT_EQ(Dump()["life"], life);
    Do("wait 3");
    EXPECT_EQ(Find("MessageText"), nullptr) << "the message goes away";
}

TEST_F(Map, FindingTheCurrentLevelScrollsThereInAboutASecondAndNeverPastTheBottom) {
    Start();
    CoreData::instance->SaveOpendedLevel(60);
    OpenMap();
    ASSERT_NEAR(ContentY(), CentredOn(60), 0.01);
    map().scrollContent->localPosition.y = map().lowestContentY;  // the player went to the top
    // Looked at partway, the content must lie strictly between both ends, which tells a glide from
    // a jump. By 1.3 s it must have arrived.
    Do("click FindCurrentButton; wait 0.6");
    const float halfway = ContentY();
    EXPECT_GT(halfway, map().lowestContentY);
    EXPECT_LT(halfway, CentredOn(60));
    Do("wait 0.7");
    EXPECT_NEAR(ContentY(), CentredOn(60), 0.01);

    CoreData::instance->SaveOpendedLevel(1);  // level 1 sits low: its centring would go past y = 0
    Do("click FindCurrentButton; wait 1.5");
    // Compared exactly, since the target is cut to the end of the range and not merely brought
    // near it.
    EXPECT_EQ(ContentY(), 0.0f);
}

// The coin shop's ribbon sits on its card's top edge, as on every popup.
TEST_F(Map, TheCoinShopWearsItsRibbonOnItsCard) {
    Start();
    OpenMap();
    Do("click ShopButton; wait 1");
    const Rect card = CanvasRectOf(Find("ShopPopupMap(Clone)"));
    const Rect ribbon = CanvasRectOf(InPopup("ShopPopupMap(Clone)", "TopBar"));
    // CanvasRectOf gives the centre of a rectangle, so the top edge is half the height above y.
    // The ribbon must reach to both sides of that edge.
    const float cardTop = card.y + card.height / 2;
    EXPECT_LT(ribbon.y - ribbon.height / 2, cardTop);
    EXPECT_GT(ribbon.y + ribbon.height / 2, cardTop);
}

TEST_F(Map, TheFindCurrentArrowPointsTheWayTheCurrentLevelLies) {
    Start();
    CoreData::instance->SaveOpendedLevel(60);
    OpenMap();
    const auto rotation = [this] { return Find("FindCurrentButton")->FindChild("Icon")->localRotation.z; };
    map().scrollContent->localPosition.y = map().lowestContentY;  // the player went to the top
    Do("wait 0.1");
    EXPECT_EQ(rotation(), 0.0f) << "level 60 is below: down";
    map().scrollContent->localPosition.y = 0;  // and to the bottom
    Do("wait 0.1");
    EXPECT_EQ(rotation(), 180.0f) << "level 60 is above: up";
}

// Wherever the map is scrolled, no level's button passes under the corner buttons, and the lives
// bar's clock ends clear of its plus.
TEST_F(Map, TheBarAndTheCornerButtonsLeaveTheLevelsAndTheClockTheirRoom) {
    Start();
    OpenMap();
    // Left and right edges from the centre: x = 100 with width 80 gives 60 and 140.
    const auto span = [](SceneObject* o) {
        const Rect r = CanvasRectOf(o);
        return std::pair{r.x - r.width / 2, r.x + r.width / 2};
    };
    const auto [settingsLeft, settingsRight] = span(Find("SettingsButton"));
    const auto [findLeft, findRight] = span(Find("FindCurrentButton"));
    // Scrolling moves the buttons vertically, so being clear of the corner buttons in x is enough
    // for every scroll position.
    for (int n = 1; n <= 200; ++n) {
        const auto [left, right] = span(map().LevelButton(n));
        EXPECT_GT(left, settingsRight) << "level " << n;
        EXPECT_LT(right, findLeft) << "level " << n;
    }
    (void)settingsLeft;
    (void)findRight;
    const auto [clockLeft, clockRight] = span(Find("TimerText"));
    EXPECT_LT(clockRight, span(Find("LivesButton")).first);
    EXPECT_GE(clockRight - clockLeft, 110.0f) << "room for \"29:45\"";
}

TEST_F(Map, ADragScrollsAFlingGlidesToAStopAndAPressThatDragsOpensNothing) {
    // Levels up to 60 need files, so that a tap which wrongly got through would open a popup and
    // be noticed.
    for (int n = 9; n <= 60; ++n) WriteLevel(n, OneTapWin());
    Start();
    CoreData::instance->SaveOpendedLevel(60);
    OpenMap();
    World& w = world();
    // The driver's own hand is for taps; a drag is made here, frame by frame, over level 60.
    ScriptedInput hand;
    w.SetInputSource(&hand);
    auto screen = [](SceneObject* o) {
        const Rect r = CanvasRectOf(o);
        return CanvasOf(o)->CanvasToScreen({r.x, r.y, 0}, 720, 1280);
    };
    const float before = ContentY();
    // Taken once before the press, because the button moves away with the content while the hand's
    // path stays fixed on the screen.
    const Vec3 at = screen(Find("Level 60"));
    hand.Press(at);
    // Each position is measured from the start, so six steps of 40 pixels end 240 above it, where
    // the release follows.
    for (int k = 1; k <= 6; ++k) hand.MoveTo(at + Vec3{0, 40.0f * k, 0});  // pushing up, quickly
    hand.Release(at + Vec3{0, 240, 0});
    // Eight frames for eight events: the press, six moves and the release.
    w.RunFrames(8);
    const float released = ContentY();
    EXPECT_GT(released, before + 200) << "the content follows the hand";
    w.RunFor(0.3);
    EXPECT_GT(ContentY(), released + 20) << "and glides on";
    EXPECT_TRUE(Dump()["popups"].empty()) << "a drag is not a tap";

    // A tap while it glides stops it, and the open level under it does not open.
    SceneObject* sliding = nullptr;
    // Picks a button within 300 units of the canvas centre, away from the bars at top and bottom.
    // The range ends at 60, the last open level.
    for (int n = 1; n <= 60 && !sliding; ++n) {
        SceneObject* b = Find("Level " + std::to_string(n));
        if (std::abs(CanvasRectOf(b).y) < 300) sliding = b;
    }
    ASSERT_NE(sliding, nullptr);
    hand.Tap(screen(sliding));
    w.RunFrames(3);
    const float stopped = ContentY();
    w.RunFor(0.5);
    EXPECT_EQ(ContentY(), stopped) << "the press stopped the glide";
    EXPECT_TRUE(Dump()["popups"].empty()) << "and opened no level";
    // The same button is tapped again at rest. Its popup now opens, which proves that the earlier
    // tap was swallowed by the glide and did not merely miss.
    hand.Tap(screen(sliding));
    w.RunFor(0.5);
    EXPECT_TRUE(IsOpen("LevelPopup(Clone)")) << "a tap on the still map does";
    hand.Back();  // closes it
    w.RunFor(1);

    hand.Wheel(3);  // the wheel away from the player goes up the map
    w.RunFrames(1);
    // Going up the map lowers the content, so three notches subtract three steps.
    EXPECT_NEAR(ContentY(), stopped - 3 * UIScrollViewport::kWheelStep, 0.01);
    // 2000 notches the other way, to run into the bottom end and stay there.
    for (int k = 0; k < 400; ++k) hand.Wheel(-5);
    w.RunFrames(400);
    EXPECT_EQ(ContentY(), 0.0f) << "the wheel stops at the end";
}

// After a win on level 5 the map opens centred on level 5, and level 6's popup comes 0.5 s later.
TEST_F(Map, AfterAWinTheNextLevelsPopupOpensHalfASecondAfterTheMapStarts) {
    Start();
    CoreData::instance->SaveOpendedLevel(6);
    // Sets by hand what a win leaves behind: Stage is the level just played, on which the map
    // centres, and autoPopup the level whose popup is due.
    StageLoader::instance->Stage = 5;
    Configuration::instance->autoPopup = 6;
    // OpenMap is not used because its fixed wait would run past the moment the popup's delay
    // starts.
    Do("click PlayButton");
    ASSERT_TRUE(world().RunUntil([&] { return world().sceneName() == "Map"; }, 2));
    world().Step();  // the map's first frame
    const double started = world().time();
    EXPECT_NEAR(ContentY(), CentredOn(5), 0.01);
    EXPECT_LT(ContentY(), 0.0f) << "level 5 sits above the first screen";
    // Looking at 0.45 s and 0.55 s brackets the half second with 0.05 s to spare on each side.
    world().RunUntil([&] { return world().time() >= started + 0.45; }, 1);
    EXPECT_FALSE(IsOpen("LevelPopup(Clone)"));
    world().RunUntil([&] { return world().time() >= started + 0.55; }, 1);
    EXPECT_TRUE(IsOpen("LevelPopup(Clone)"));
    EXPECT_EQ(StageLoader::instance->Stage, 6);
    // The request is cleared once used, so a later visit to the map does not open the popup again.
    EXPECT_EQ(Configuration::instance->autoPopup, 0);
}

TEST_F(Map, TheShopOpensOnceAndItsPackagesComeFromTheConfiguration) {
    Start();
    OpenMap();
    // The second click comes 0.1 s after the first, while the shop is still opening, and must not
    // add another popup.
    Do("click ShopButton; wait 0.1; click ShopButton; wait 1");
    const auto state = Dump();
    EXPECT_EQ(state["popups"], nlohmann::json::array({"ShopPopupMap(Clone)"}));
    const Configuration& c = *Configuration::instance;
    EXPECT_EQ(TextOf("Coin5"), std::to_string(c.product5Coin));
    EXPECT_EQ(InPopup("ShopPopupMap(Clone)", "BuyProduct5Button")->FindChild("Label")->GetComponent<Text>()->text,
              CoinPurchase::PriceText(c.product5Price));
    const int coins = state["coins"];
    Do("click BuyProduct1Button; wait 0.5");
    EXPECT_TRUE(IsOpen("SandboxPurchasePopup(Clone)")) << "the test store asks first";
    Do("click SandboxCancelButton; wait 1");
    EXPECT_EQ(Dump()["coins"], coins) << "cancelled: nothing bought, nothing taken";
    Do("click CloseButton; wait 1");
    EXPECT_TRUE(Dump()["popups"].empty());
}

TEST_F(Map, APressOnTheBarDoesNotReachTheLevelBehindIt) {
    for (int n = 9; n <= 20; ++n) WriteLevel(n, OneTapWin());
    Start();
    CoreData::instance->SaveOpendedLevel(20);
    OpenMap();
    // Scroll until an open level stands right under the stars' plate.
    SceneObject* plate = Find("Stars");
    const Rect pr = CanvasRectOf(plate);
    SceneObject* under = nullptr;
    for (int n = 1; n <= 20 && !under; ++n) {
        SceneObject* b = Find("Level " + std::to_string(n));
        // How far the content must move to bring the button level with the plate: a plate at 600
        // and a button at 100 need 500 more. Scrolling cannot change x, so a button already within
        // 40 units of the plate's x is chosen.
        const float dy = pr.y - CanvasRectOf(b).y;
        if (std::abs(CanvasRectOf(b).x - pr.x) < 40) {
            map().scrollContent->localPosition.y += dy;
            under = b;
        }
    }
    // Without a level under the plate the last check would pass for no reason.
    ASSERT_NE(under, nullptr);
    Do("click Stars; wait 1");
    EXPECT_TRUE(Dump()["popups"].empty());
}
