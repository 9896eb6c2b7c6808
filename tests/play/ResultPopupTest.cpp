// The win and lose popups: the stars' timing and sounds, the coins and the life the win gives,
// and the lose popup's offers: skip for coins, keep playing through a rewarded video.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Sounds.h"
#include "platform/Advertising.h"
#include "platform/Audio.h"
#include "platform/Text.h"
#include "platform/headless/RecordingAudio.h"
#include "play/UILosePopup.h"
#include "play/UITop.h"
#include "progress/CoreData.h"
#include "support/BoardFixture.h"
#include "ui/Popup.h"

namespace {
// The tap on cell 0,0 clears two reds and scores 20. The other pieces touch no piece of their own
// colour.
constexpr const char* kRedPair = "R R G / Y B Y";

// A rewarded video that is always there and ends as the test says.
class TestAds : public AdService {
public:
    bool ready = true;
    bool rewarded = true;
    int reward = 5;
    int shown = 0;
    bool IsRewardedVideoReady() const override { return ready; }
    // Calls `ended` before it returns, so the outcome is applied while the button's tap is still
    // being handled and no game time passes for the video. The amount is passed even when
    // `rewarded` is false, which lets a test check that it is then ignored.
    void ShowRewardedVideo(std::function<void(bool, int)> ended) override {
        ++shown;
        ended(rewarded, reward);
    }
};

class ResultPopups : public BoardFixture {
protected:
    void SetUp() override {
        // Audio takes ownership of the recorder, so the plain pointer is fetched before the move.
        // It is good only while this device stays installed.
        auto recorder = std::make_unique<RecordingAudio>();
        audio = recorder.get();
        Audio::InstallDevice(std::move(recorder));
    }
    // Plays the red pair as the level's one move; `win` decides the outcome. Returns the time
    // the result popup opened.
    double EndLevel(bool win, int stage = 7, const char* thresholds = nullptr) {
        // The middle number is how many reds are needed. The pair takes two: of 2 none are left
        // and the level is won, of 5 three are left and it is lost.
        LevelBuilder level = LevelBuilder(kRedPair).Set("moves", 1).Set("target_1", win ? "2,2,5" : "2,5,5");
        if (thresholds) {
            // The text must hold three numbers separated by commas, because `t` has no starting
            // values. "20,30,40" asks 20 points for the first star, 30 for the second and 40 for
            // the third.
            int t[3];
            std::sscanf(thresholds, "%d,%d,%d", &t[0], &t[1], &t[2]);
            level.Set("score_star_1", std::to_string(t[0]))
                .Set("score_star_2", std::to_string(t[1]))
                .Set("score_star_3", std::to_string(t[2]));
        }
        Play(level, 1, stage);
        // The opening time is read from a recorded clip, so the sounds are waited for before the
        // tap that leads to it.
        Sounds::WaitForAll();
        const bool tapped = Tap(0, 0);
        EXPECT_TRUE(tapped);
        EXPECT_TRUE(world.RunUntil([&] { return board().resultShown != itemGrid::Result::NONE; }, 10));
        // The popup opens with its sound, in the frame of the end-of-move decision.
        const auto opened = TimesOf(win ? "Win" : "Lose", 0);
        // An ASSERT cannot be used in a function that returns a value. A missing sound is reported
        // here, and the current time stands in so that the caller can go on.
        EXPECT_EQ(opened.size(), 1u);
        return opened.empty() ? world.time() : opened.front();
    }
    SceneObject* InPopup(const char* popup, const char* name) {
        SceneObject* p = world.Find(popup);
        return p ? Named(p, name) : nullptr;
    }
    // Searches depth first, starting with the object itself, and returns the first match in child
    // order, or null if there is none.
    static SceneObject* Named(SceneObject* o, const std::string& name) {
        if (o->name == name) return o;
        for (size_t k = 0; k < o->childCount(); ++k)
            if (SceneObject* found = Named(o->GetChild(k), name)) return found;
        return nullptr;
    }
    std::string TextIn(const char* popup, const char* name) {
        SceneObject* o = InPopup(popup, name);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<none>";
    }
    // Hides the fixture's own Press, which takes a board cell. The button must be active in the
    // scene, so a test cannot press one the player does not see. The short run afterwards lets the
    // tap be handled.
    void Press(SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy());
        input.Tap(Camera::main ? ScreenPointOfUi(button) : Vec3::zero());
        world.RunFor(0.2);
    }
    static Vec3 ScreenPointOfUi(const SceneObject* o) {
        const Rect r = CanvasRectOf(o);
        return CanvasOf(o)->CanvasToScreen({r.x, r.y, 0}, Camera::main->pixelWidth, Camera::main->pixelHeight);
    }
    // Gives one entry for each time the clip was played, in seconds after `from`, so the size is
    // also the number of plays. With `from` at 4.0, a shot at 5.5 is listed as 1.5.
    std::vector<double> TimesOf(const std::string& clip, double from) const {
        std::vector<double> at;
        for (const auto& shot : audio->shots)
            if (shot.clip == clip) at.push_back(shot.time - from);
        return at;
    }

    RecordingAudio* audio = nullptr;
};
}  // namespace

namespace {
struct StarCase {
    const char* thresholds;  // the pair scores 20
    int stars;
    // Seconds from the popup's opening until its close button shows.
    double buttonAt;
    // A pointer to the field rather than its value: the cases are built before a test has its
    // config, and the amount is read from there when the test runs.
    int Configuration::*bonus;  // the tuning's pay for the stars; none without a star
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.stars << " stars"; }
class WinStars : public ResultPopups, public ::testing::WithParamInterface<StarCase> {};
}  // namespace

TEST_P(WinStars, RevealOneByOneWithTheirSoundsAndTheButtonAtTheEnd) {
    const StarCase& c = GetParam();
    const double opened = EndLevel(true, 7, c.thresholds);
    EXPECT_EQ(board().star, c.stars);
    world.RunFrames(1);
    EXPECT_EQ(TextIn("WinPopup(Clone)", "BonusText"), std::to_string(c.bonus ? config->*c.bonus : 0));
    EXPECT_EQ(TextIn("WinPopup(Clone)", "ScoreText"), "Score: 20");
    EXPECT_EQ(TextIn("WinPopup(Clone)", "Title"), "Level 7");
    // The two checks lie on either side of the moment the button appears. For two stars it is
    // still hidden at 3.45 s and shown at 3.55 s.
    world.RunUntil([&] { return world.time() >= opened + c.buttonAt - 0.05; }, 10);
    EXPECT_FALSE(InPopup("WinPopup(Clone)", "CloseButton")->activeSelf());
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(InPopup("WinPopup(Clone)", ("Star" + std::to_string(k)).c_str())->activeSelf(), k <= c.stars) << k;
    world.RunFor(0.1);
    EXPECT_TRUE(InPopup("WinPopup(Clone)", "CloseButton")->activeSelf());
    const double soundAt[] = {1.0, 1.5, 2.0};
    for (int k = 1; k <= 3; ++k) {
        const auto times = TimesOf("star" + std::to_string(k), opened);
        // A star that was not earned must make no sound at all. Stopping on a wrong count also
        // keeps `times[0]` from reading an empty list.
        ASSERT_EQ(times.size(), k <= c.stars ? 1u : 0u) << "star" << k;
        if (k <= c.stars) {
            EXPECT_NEAR(times[0], soundAt[k - 1], 0.05) << "star" << k;
        }
    }
}

// A star is earned by reaching its threshold exactly: 20 points give one star at "20,30,40", two
// at "10,20,30" and three at "5,10,20".
INSTANTIATE_TEST_SUITE_P(StarCounts, WinStars,
                         ::testing::Values(StarCase{"30,40,50", 0, 3.0, nullptr},
                                           StarCase{"20,30,40", 1, 3.0, &Configuration::bonus1Star},
                                           StarCase{"10,20,30", 2, 3.5, &Configuration::bonus2Star},
                                           StarCase{"5,10,20", 3, 4.0, &Configuration::bonus3Star}));

namespace {
// How many lives short of the most the player is when the level is won.
class WinLife : public ResultPopups, public ::testing::WithParamInterface<int> {};
}  // namespace

TEST_P(WinLife, GivesTheLifeBackButNoMoreThanTheMost) {
    Play(LevelBuilder(kRedPair).Set("moves", 1).Set("target_1", "2,2,5"), 1, 7);
    // Set after the level has started and before the winning tap, so this is the count the win
    // adds to. One short is filled up to the most; already at the most, it must not go one over.
    config->life = config->maxLife - GetParam();
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_EQ(Open("WinPopup(Clone)"), 1);
    world.RunFrames(2);
    EXPECT_EQ(config->life, config->maxLife);
}

INSTANTIATE_TEST_SUITE_P(LivesShort, WinLife, ::testing::Values(1, 0));

TEST_F(ResultPopups, OnTheLastLevelTheButtonSaysClose) {
    EndLevel(true, 200);
    world.RunFrames(2);
    EXPECT_EQ(TextIn("WinPopup(Clone)", "Label"), "Close");
}

TEST_F(ResultPopups, SkippingTakesExactlyItsCostOrNothing) {
    EndLevel(false, 7);
    CoreData& data = *CoreData::instance;
    const int cost = config->skipLevelCost;
    // One coin short: the press must leave the purse, the popup and `autoPopup` as they were.
    data.SavePlayerCoin(cost - 1);
    Press(InPopup("LosePopup(Clone)", "SkipButton"));
    EXPECT_EQ(data.GetPlayerCoin(), cost - 1);
    EXPECT_EQ(Open("LosePopup(Clone)"), 1) << "the popup stays";
    EXPECT_EQ(config->autoPopup, 0);

    data.SavePlayerCoin(cost);
    // The opened level is set to the one just lost, so the skip has to move it from 7 to 8. The
    // popup is still up from the refused press.
    data.SaveOpendedLevel(7);
    Press(InPopup("LosePopup(Clone)", "SkipButton"));
    EXPECT_EQ(data.GetPlayerCoin(), 0);
    EXPECT_EQ(data.GetOpendedLevel(), 8);
    EXPECT_EQ(config->autoPopup, 8);
    EXPECT_NE(world.Find("TransitionCanvas"), nullptr) << "on the way to the map";
}

TEST_F(ResultPopups, TheKeepButtonShowsOnlyWhenItsRewardCanBeHad) {
    EndLevel(false);
    world.RunFrames(2);
    EXPECT_FALSE(InPopup("LosePopup(Clone)", "KeepButton")->activeSelf()) << "no video: a button that could do nothing";
    EXPECT_FALSE(UILosePopup::CanKeepPlaying());

    // The popup is already up, so from here the rule is asked directly instead of through the
    // button.
    auto ads = std::make_unique<TestAds>();
    TestAds& video = *ads;
    Ads::Install(std::move(ads));
    EXPECT_TRUE(UILosePopup::CanKeepPlaying());
    config->keepPlayingCost = 10;
    CoreData::instance->SavePlayerCoin(9);
    EXPECT_FALSE(UILosePopup::CanKeepPlaying()) << "the reward needs the coins";
    (void)video;
}

TEST_F(ResultPopups, ARewardedVideoGivesTheMovesItRewardsAndTheLabelSaysSo) {
    auto ads = std::make_unique<TestAds>();
    TestAds& video = *ads;
    // Differs from the 5 that TestAds gives by default, so the 7 moves below can only come from
    // the video's own answer.
    video.reward = 7;
    // Installed before the level ends, so that the video is there when the popup opens and the
    // button shows.
    Ads::Install(std::move(ads));
    EndLevel(false);
    world.RunFor(0.5);
    Press(InPopup("LosePopup(Clone)", "KeepButton"));
    EXPECT_EQ(video.shown, 1);
    EXPECT_EQ(board().moveLeft, 7);
    EXPECT_EQ(board().UITop->movesText->text, "7");
    EXPECT_EQ(board().state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(CoreData::instance->GetPlayerCoin(), 0) << "the purse is not charged";
    // A closed popup stays in the scene for half a second while it fades, so it is counted only
    // after that.
    world.RunFor(0.6);
    EXPECT_EQ(Open("LosePopup(Clone)"), 0);
    EXPECT_TRUE(Tap(1, 1)) << "the player can tap again";
}

TEST_F(ResultPopups, AVideoEndedWithoutItsRewardBringsTheLosePopupBack) {
    auto ads = std::make_unique<TestAds>();
    ads->rewarded = false;
    Ads::Install(std::move(ads));
    EndLevel(false);
    world.RunFor(0.5);
    Press(InPopup("LosePopup(Clone)", "KeepButton"));
    world.RunFor(0.6);
    EXPECT_EQ(board().moveLeft, 0);
    EXPECT_EQ(board().state, GAME_STATE::OPENING_POPUP);
    ASSERT_EQ(Open("LosePopup(Clone)"), 1) << "never a closed popup on a level with nothing to tap";
    // A popup that is fading out still counts as open, so the count alone would not prove that it
    // is back.
    EXPECT_FALSE(world.Find("LosePopup(Clone)")->GetComponent<Popup>()->closing());
}
