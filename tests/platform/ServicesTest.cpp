#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "support/SharedState.h"

namespace fs = std::filesystem;

using Random_ = SharedStateTest;

TEST_F(Random_, SeededDrawsReplayAndStayInTheirRanges) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 10));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 10), first[i]);

    std::set<int> seen;
    // The upper bound is left out for integers, so the possible values are -3 to 2, six in all;
    // 2000 draws are ample to meet each of them.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Random::Range(5, 5), 5);  // empty range
}

// What a test's fixture relies on to leave the generator as it found it.
TEST_F(Random_, ASavedStateDrawsTheSameNumbersAgain) {
    Random::InitState(9);
    // One draw before saving, so that the saved state differs from a freshly seeded one.
    Random::Next();
    const std::string saved = Random::SaveState();
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 700; ++i) first.push_back(Random::Next());  // past the engine's 624-word block
    Random::RestoreState(saved);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(Random::Next(), first[static_cast<size_t>(i)]) << i;
    Random::RestoreState("not a state");  // ignored
    Random::RestoreState(saved);
    EXPECT_EQ(Random::Next(), first[0]);
}

// Each test starts in a data folder of its own (support/ProcessState.h).
class DataDirTest : public ::testing::Test {
protected:
    fs::path dir_ = Files::PersistentDataPath();
};

using Prefs_ = DataDirTest;

TEST_F(Prefs_, ValuesSurviveARestartAndKeepTheirKinds) {
    Prefs::SetInt("music_on", 1);
    Prefs::SetFloat("string_timer", 12.5f);
    Prefs::SetString("string_exit_date_time", "2026-12-22 10:00:00");
    Prefs::Reload();  // as if the game started again
    EXPECT_EQ(Prefs::GetInt("music_on"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("string_timer"), 12.5f);
    EXPECT_EQ(Prefs::GetString("string_exit_date_time"), "2026-12-22 10:00:00");
    // A value of another kind is treated like a missing one: the caller's default comes back.
    EXPECT_EQ(Prefs::GetInt("string_timer", -1), -1);  // a float is not an int
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_FALSE(fs::exists(Prefs::FilePath() + ".tmp"));
}

// Not JSON; a value nested far deeper than any setting (writing it back would recurse once per
// level); a file larger than any data file the game reads (the memory it would take).
TEST_F(Prefs_, AnUnreadableFileIsKeptAsideAndDefaultsApply) {
    for (const std::string& text :
         {std::string("{not json"), "{\"sound_on\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
          "{\"sound_on\":0,\"pad\":\"" + std::string(Files::kMostDataFileBytes, 'x') + "\"}"}) {
        fs::remove(Prefs::FilePath() + ".unreadable");
        Files::WriteAtomic(Prefs::FilePath(), text);
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("sound_on", 1), 1);
        EXPECT_TRUE(fs::exists(Prefs::FilePath() + ".unreadable"));
        Prefs::SetInt("sound_on", 0);
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("sound_on", 1), 0);
    }
}

using Files_ = DataDirTest;

TEST_F(Files_, AtomicWriteReplacesWholeAndMoveAsideNeverOverwrites) {
    const std::string path = (dir_ / "f.txt").string();
    ASSERT_TRUE(Files::WriteAtomic(path, "one"));
    ASSERT_TRUE(Files::WriteAtomic(path, "two"));
    EXPECT_EQ(Files::ReadAll(path), "two");
    std::string a = Files::MoveAside(path, ".old");
    Files::WriteAtomic(path, "three");
    // The suffix is the same as before and that name is taken, so a different path has to come
    // back.
    std::string b = Files::MoveAside(path, ".old");
    EXPECT_NE(a, b);
    EXPECT_EQ(Files::ReadAll(a), "two");
    EXPECT_EQ(Files::ReadAll(b), "three");
    EXPECT_FALSE(Files::ReadAll(path));
}

// A link planted under the temporary name must not carry the write outside the data folder.
TEST_F(Files_, AWriteNeverFollowsALinkAtItsTemporaryName) {
    const fs::path outside = dir_.parent_path() / ("tapfall-outside-" + std::to_string(::getpid()));
    for (const std::string& name : {std::string("prefs.json"), std::string("sandbox_receipts.json")}) {
        SCOPED_TRACE(name);
        { std::ofstream(outside) << "keep me"; }
        const std::string path = (dir_ / name).string();
        fs::remove(Files::TemporaryPath(path));
        fs::create_symlink(outside, Files::TemporaryPath(path));
        if (name == "prefs.json") {
            Prefs::Reload();
            Prefs::SetInt("sound_on", 0);
        } else {
            ASSERT_TRUE(Files::WriteAtomic(path, "{}"));
        }
        EXPECT_EQ(Files::ReadAll(outside.string()), "keep me");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(Files::TemporaryPath(path))));
    }
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("sound_on", 1), 0);
    fs::remove(outside);
}

// The text is an instant: summer time ending, or another zone, between writing and reading
// changes no duration. The local form once written is read as local time, as it always was.
TEST(DateTime_, TextIsAnInstantAndTheOldLocalFormStillReads) {
    const std::string zone = std::getenv("TZ") ? std::getenv("TZ") : "";
    const auto inZone = [](const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    };
    inZone("CET-1CEST,M3.5.0,M10.5.0/3");
    const auto before = *DateTime::FromText("2026-10-25T00:15:00Z");  // 02:15 summer time, 45 min before it ends
    EXPECT_EQ(DateTime::ToText(before), "2026-10-25T00:15:00Z");
    const std::string text = DateTime::ToText(before);
    EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(text, before + std::chrono::minutes(90)), 5400.0);
    inZone("EST5");
    EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(text, before + std::chrono::hours(3)), 10800.0);
    // "2026-06-01 12:00:00" is noon where the game runs.
    const auto noon = DateTime::FromText("2026-06-01 12:00:00");
    ASSERT_TRUE(noon);
    EXPECT_EQ(*noon, *DateTime::FromText("2026-06-01T17:00:00Z"));
    for (const char* bad : {"2026-06-01T12:00:00", "2026-06-01 12:00:00Z", "2026-06-01T12:00:00z"})
        EXPECT_FALSE(DateTime::FromText(bad)) << bad;
    if (zone.empty())
        ::unsetenv("TZ");
    else
        ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
}

TEST(Resources_, TextResourcesStayInsideTheAssetFolder) {
    EXPECT_FALSE(Resources::Text("../CMakeLists"));
    EXPECT_FALSE(Resources::Text("/etc/passwd"));
    EXPECT_FALSE(Resources::Text("Levels/0"));
}

TEST(DateTime_, TextRoundTripsToTheSecondAndTheUnsetDateIsFixed) {
    auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string text = DateTime::ToText(now);
    auto back = DateTime::FromText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, now);
    EXPECT_EQ(DateTime::ToText(*back), text);
    EXPECT_EQ(DateTime::UnsetText(), "0001-01-01 00:00:00");
    ASSERT_TRUE(DateTime::FromText(DateTime::UnsetText()));
    EXPECT_EQ(DateTime::ToText(*DateTime::FromText(DateTime::UnsetText())), DateTime::UnsetText());
    for (const char* bad : {"", "yesterday", "2026-13-01 00:00:00", "2026-12-22 10:00:00 extra"})
        EXPECT_FALSE(DateTime::FromText(bad)) << bad;
    DateTime::SetNowForTests(now);
    EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(DateTime::ToText(now - std::chrono::seconds(90)), DateTime::Now()), 90.0);
}
