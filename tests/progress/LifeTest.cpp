#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "content/Tuning.h"
#include "map/MapTestSupport.h"
#include "model/Configuration.h"
#include "platform/DateTime.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/Life.h"

namespace {
using Clock = std::chrono::system_clock;
const DateTime::TimePoint kNoon = *DateTime::FromText("2026-06-01 12:00:00");

// A run of the game with the lives bar on screen; the wall clock stands still unless moved.
class Lives : public ::testing::Test {
protected:
    void SetUp() override { DateTime::SetNowForTests(now); }

    // A fresh process: the long-lived configuration with lives and a recovery time pinned on
    // purpose (five lives, `minutes` and `hours` a life), so the clock arithmetic below reads plainly
    // whatever the tuning says.
    void StartGame(int minutes = 10, int hours = 0) {
        world.reset();  // one world at a time
        world = std::make_unique<World>();
        config = world->CreateObject("Configuration")->AddComponent<Configuration>();
        ApplyTuning(*config);
        config->maxLife = 5;
        config->lifeRecoveryHour = hours;
        config->lifeRecoveryMinute = minutes;
        config->lifeRecoverySecond = 0;
    }
    // The map's bar, as each visit to the map creates it.
    Life& ShowBar() {
        auto* bar = world->CreateObject("LifeBar");
        life = bar->AddComponent<Life>();
        life->lifeText = world->CreateObject("LifeText", bar)->AddComponent<Text>();
        life->timerText = world->CreateObject("TimerText", bar)->AddComponent<Text>();
        world->Step();
        return *life;
    }
    void LeaveMap() {
        if (life) world->Destroy(life->gameObject);
        world->Step();
    }
    void MoveClock(double seconds) {
        now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        DateTime::SetNowForTests(now);
    }
    // What a player would have left behind when the game last went away.
    static void Stored(int life, float timer, const std::string& exit) {
        Prefs::SetInt("string_life", life);
        Prefs::SetFloat("string_timer", timer);
        Prefs::SetString("string_exit_date_time", exit);
    }
    std::string Timer() const { return life->timerText->text; }

    DateTime::TimePoint now = kNoon;
    std::unique_ptr<World> world;
    Configuration* config = nullptr;
    Ref<Life> life;
};
}  // namespace

TEST_F(Lives, TheFirstStartGivesFullLivesAndStoresThem) {
    StartGame();
    ShowBar();
    EXPECT_EQ(config->life, 5);
    EXPECT_EQ(Prefs::GetInt("string_life", -1), 5);
    EXPECT_EQ(life->lifeText->text, "5");
    EXPECT_EQ(Timer(), "5/5");
}

// Away from the game, with R = 600 s: the bar catches up when it comes back.
TEST_F(Lives, TimeAwayIsCaughtUpWhenTheBarStarts) {
    const struct {
        const char* what;
        int lives;
        float timer;
        double away;  // seconds since the stored date
        int livesAfter;
        float timerAfter;
    } cases[] = {
        {"long enough for every missing life", 3, 300, 1500, 5, 0},
        {"two lives back at 100 s and 700 s", 2, 100, 750, 4, 550},
        {"less than the clock had left", 4, 400, 100, 4, 300},
        {"the clock set back", 3, 200, -3600, 3, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::DeleteAll();
        Stored(c.lives, c.timer, DateTime::ToText(now));
        MoveClock(c.away);
        StartGame();
        ShowBar();
        EXPECT_EQ(config->life, c.livesAfter);
        EXPECT_NEAR(config->timer, c.timerAfter, 1.0);
        EXPECT_GE(config->timer, 0.0f);
        EXPECT_LE(config->timer, 600.0f);
    }
}

// A clock set back must neither take lives nor hold the countdown past one life's wait; the
// clock then counts from the new "now", so setting it forward again gives nothing extra.
TEST_F(Lives, AClockSetBackLosesAndGainsNothingAndRestartsFromNow) {
    Stored(2, 0, DateTime::ToText(now));
    MoveClock(-7200);
    StartGame();
    ShowBar();
    EXPECT_EQ(config->life, 2);
    EXPECT_NEAR(config->timer, 600, 1.0);
    EXPECT_EQ(config->exitDateTime, DateTime::ToText(now));
    EXPECT_EQ(Timer(), "09:59");  // one frame in
}

TEST_F(Lives, AnUnreadableOrFarDateCountsAsUnset) {
    for (const char* date : {"", "yesterday", "2026-13-45 99:99:99", "0002-01-01 00:00:00", "9999-12-31 23:59:59"}) {
        SCOPED_TRACE(date);
        Prefs::DeleteAll();
        Stored(3, 120, date);
        StartGame();
        ShowBar();
        EXPECT_EQ(config->life, 3) << "no lives from a date that cannot be read";
        EXPECT_NEAR(config->timer, 120, 1.0);
        EXPECT_EQ(config->exitDateTime, DateTime::ToText(now));
    }
}

// The stored clock is an instant: a move to another zone between two games changes nothing.
TEST_F(Lives, ThreeHoursAwayAfterAMoveWestGiveTheirLives) {
    const std::string zone = std::getenv("TZ") ? std::getenv("TZ") : "";
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    Stored(0, 0, DateTime::ToText(now));
    ::setenv("TZ", "EST5", 1);  // three hours later, five hours west
    ::tzset();
    MoveClock(3 * 3600);
    StartGame(36);
    ShowBar();
    EXPECT_EQ(config->life, 5);
    if (zone.empty())
        ::unsetenv("TZ");
    else
        ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
}

// A clock in the store beyond any life's wait (a hand-edited file) holds one wait at most.
TEST_F(Lives, AHugeStoredClockHoldsOneLifesWaitAtMost) {
    Stored(3, 3e38f, DateTime::ToText(now));
    StartGame();
    ShowBar();
    EXPECT_EQ(config->life, 3);
    EXPECT_LE(config->timer, 600.0f);
    EXPECT_EQ(Timer(), "09:59");
    EXPECT_EQ(Life::CountdownText(3e38f, true), "99:00:00");
}

TEST_F(Lives, TheCountdownShowsMinutesOrHoursAndEndsFull) {
    StartGame();
    ShowBar();
    life->ReduceLife();
    world->Step();
    EXPECT_EQ(config->life, 4);
    EXPECT_EQ(Timer(), "09:59");  // one frame in
    world->RunFor(300.5);
    EXPECT_EQ(Timer(), "04:59");
    world->RunFor(300);
    EXPECT_EQ(config->life, 5);
    EXPECT_EQ(Timer(), "5/5");
    EXPECT_EQ(config->timer, 0.0f);

    StartGame(0, 1);
    ShowBar();
    life->ReduceLife();
    world->Step();
    EXPECT_EQ(Timer(), "00:59:59");
}

// The store is read once per run: a life spent in a level is not given back by the next map.
TEST_F(Lives, ALifeSpentIsStillSpentOnTheNextVisitToTheMap) {
    StartGame();
    ShowBar();
    life->ReduceLife();
    LeaveMap();
    MoveClock(60);  // a minute in the level
    world->RunFor(60);
    ShowBar();
    EXPECT_EQ(config->life, 4);
    EXPECT_NEAR(config->timer, 540, 1.0);
}

TEST_F(Lives, APauseStoresTheLivesAndTheResumeCatchesUp) {
    StartGame();
    ShowBar();
    life->ReduceLife();
    life->ReduceLife();
    world->RunFor(100);
    world->SetPaused(true);
    EXPECT_EQ(Prefs::GetInt("string_life"), 3);
    EXPECT_NEAR(Prefs::GetFloat("string_timer"), 500, 1.0);
    EXPECT_EQ(Prefs::GetString("string_exit_date_time"), DateTime::ToText(now));

    MoveClock(650);  // a life at 500 s, 150 s into the next
    world->SetPaused(false);
    world->Step();
    EXPECT_EQ(config->life, 4);
    EXPECT_NEAR(config->timer, 450, 1.0);
}

// The machine slept with the map open, or the clock was moved on: the frames saw a moment, the
// wall clock an hour; lives come back by the wall clock, once. A clock set back changes nothing.
TEST_F(Lives, TimeTheFramesNeverSawStillCounts) {
    StartGame();
    ShowBar();
    life->ReduceLife();
    life->ReduceLife();
    world->RunFor(100);
    EXPECT_NEAR(config->timer, 500, 1.0);
    MoveClock(700);  // a life at 500 s, 200 s into the next
    world->Step();
    EXPECT_EQ(config->life, 4);
    EXPECT_NEAR(config->timer, 400, 1.0);
    world->RunFor(10);  // counted once, not again on later frames
    EXPECT_EQ(config->life, 4);
    EXPECT_NEAR(config->timer, 390, 1.0);
    MoveClock(-3600);
    world->Step();
    EXPECT_EQ(config->life, 4);
    EXPECT_NEAR(config->timer, 390, 1.0);
}

TEST_F(Lives, AQuitAndARestartGoOnWithTheSameClock) {
    StartGame();
    ShowBar();
    life->ReduceLife();
    world->RunFor(100);
    world->Quit();  // stores
    MoveClock(200);
    Prefs::Reload();
    StartGame();
    ShowBar();
    EXPECT_EQ(config->life, 4);
    EXPECT_NEAR(config->timer, 300, 1.0);
}

TEST_F(Lives, NothingIsStoredBeforeTheLivesWereRead) {
    StartGame();  // a level opened at once: no bar has read the lives
    world->Quit();
    EXPECT_FALSE(Prefs::HasKey("string_life"));
}
