/*
 * Checks how the player's progress is written to items.dat, read back by the next start, and
 * restored from items.dat.bak when the main file is missing or unreadable. Each Game is one start:
 * making it loads the save or writes the defaults, so a test lays its files down first and often
 * closes one Game before opening the next to see what was kept. The Games of a test share one
 * directory. A gate on file changes plays the part of a crash or a full disk, and the gathered log
 * tells why a file was refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "progress/SaveFile.h"
#include "progress/SaveNotice.h"

namespace fs = std::filesystem;

namespace {
// The player on level 3 with 250 coins, one single breaker and two finished levels.
const std::string kExample =
    R"({"player_coin":250,"opened_level":3,"single_breaker":1,"row_breaker":0,"column_breaker":0,)"
    R"("rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,)"
    R"("level_statistics":[{"level_number":1,"level_score":980,"level_star":3},)"
    R"({"level_number":2,"level_score":760,"level_star":2}]})";

// What a first start writes. Tests compare it with the saved text as a whole, so the order of the
// keys counts as much as the values.
const std::string kDefaults =
    R"({"player_coin":0,"opened_level":1,"single_breaker":0,"row_breaker":0,"column_breaker":0,)"
    R"("rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,)"
    R"("level_statistics":[]})";

// Replaces the value stored under `key` (its first occurrence) with the raw JSON `value`.
std::string With(const std::string& text, const std::string& key, const std::string& value) {
    // The old value is taken to end at the next comma or closing brace, so it must hold neither.
    // That is why a new "level_statistics" goes into kDefaults, where the value is [], and not
    // into kExample, whose list has commas. A key found in several entries, such as "level_score",
    // changes in the first one.
    return std::regex_replace(text, std::regex("\"" + key + "\":[^,}]*"), "\"" + key + "\":" + value,
                              std::regex_constants::format_first_only);
}
std::string Nested(size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }
// Hands the text back unchanged when the part is not in it, so the part must match the example's
// spelling, commas included.
std::string Without(const std::string& text, const std::string& part) {
    auto at = text.find(part);
    return at == std::string::npos ? text : text.substr(0, at) + text.substr(at + part.size());
}

// One start of the game: a fresh world whose first object holds the saved progress.
struct Game {
    // world must stay declared before data: members are initialised in this order, and data comes
    // from an object made in world. The save is loaded, or the defaults written, by the time the
    // Game exists.
    World world;
    CoreData* data = world.CreateObject("CoreData")->AddComponent<CoreData>();
};

class CoreDataTest : public ::testing::Test {
protected:
    // Installed before a test makes its first Game, so that the messages of the start itself are
    // gathered too.
    void SetUp() override {
        Log::SetListener([this](Log::Level, const std::string& line) { log_.push_back(line); });
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::optional<std::string> Read(const std::string& name) const { return Files::ReadAll(Path(name)); }
    void Write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(Files::WriteAtomic(Path(name), bytes));
    }
    std::optional<std::string> SavedText() const {
        auto bytes = Read("items.dat");
        return bytes ? SaveFile::Decode(*bytes) : std::nullopt;
    }
    bool Logged(const std::string& part) const {
        for (const auto& line : log_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_ = Files::PersistentDataPath();  // the test's own (support/ProcessState.h)
    std::vector<std::string> log_;
};

TEST_F(CoreDataTest, WorkedExampleIsWrittenByteForByte) {
    {
        Game game;
        game.data->SaveOpendedLevel(3);
        game.data->SavePlayerCoin(250);
        game.data->SaveSingleBreaker(1);
        game.data->SaveLevelStatistics(1, 980, 3);
        game.data->SaveLevelStatistics(2, 760, 2);
        EXPECT_EQ(game.data->PrepareGameData(), kExample);
    }
    // The length is written low group first, with the top bit set on a byte that another follows:
    // 0x3A + 0x80 = 0xBA, then 0x02, and 2 x 128 + 58 = 314.
    ASSERT_EQ(kExample.size(), 314u);  // 314 = 0x13A: seven-bit groups 0x3A, 0x02
    // The count of 24 has to be given: the bytes hold zeros, and without it the string would end
    // at the first of them. It adds up as 1 + 4 x 4 + 1 + 4 + 2.
    std::string expected(
        "\x00"              // serialization header
        "\x01\x00\x00\x00"  // root object id 1
        "\xFF\xFF\xFF\xFF"  // no headers
        "\x01\x00\x00\x00"  // major version 1
        "\x00\x00\x00\x00"  // minor version 0
        "\x06"              // string object
        "\x01\x00\x00\x00"  // object id 1
        "\xBA\x02",         // length 314
        24);
    expected += kExample;
    expected += '\x0B';  // message end
    EXPECT_EQ(Read("items.dat"), expected);
}

// 0 is the value held by the start that made the file. The 250 comes when a later start reads a
// purse of 0 from it, and again after the player has spent down to nothing.
TEST_F(CoreDataTest, FirstStartWritesDefaultsAndAnEmptyPurseReadsAs250) {
    {
        Game game;
        EXPECT_EQ(game.data->GetPlayerCoin(), 0);
        EXPECT_EQ(game.data->GetOpendedLevel(), 1);
        EXPECT_EQ(SavedText(), kDefaults);
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{"items.dat"});
    }
    {
        Game game;
        EXPECT_EQ(game.data->GetPlayerCoin(), 250);
        EXPECT_TRUE(Logged("openedLevel ++++++++++++++++++ 1"));
        game.data->SavePlayerCoin(0);  // spent down to nothing
    }
    Game game;
    EXPECT_EQ(game.data->GetPlayerCoin(), 250);
}

TEST_F(CoreDataTest, ASaveIsReadBackWholeByTheNextStart) {
    {
        Game game;
        CoreData& d = *game.data;
        // The eight stocks differ from one another, so two fields swapped in writing or reading
        // would be noticed.
        d.SavePlayerCoin(1234);
        d.SaveOpendedLevel(17);
        d.SaveSingleBreaker(1);
        d.SaveRowBreaker(2);
        d.SaveColumnBreaker(3);
        d.SaveRainbowBreaker(4);
        d.SaveOvenBreaker(5);
        d.SaveBeginFiveMoves(6);
        d.SaveBeginRainbow(7);
        d.SaveBeginBombBreaker(-8);  // stocks are not clamped
        d.SaveLevelStatistics(16, 4200, 2);
    }
    // Taken before the second start, so that the text prepared by that start is compared with what
    // the first one left.
    const auto written = SavedText();
    Game game;
    const CoreData& d = *game.data;
    EXPECT_EQ(d.GetPlayerCoin(), 1234);
    EXPECT_EQ(d.GetOpendedLevel(), 17);
    EXPECT_EQ(d.GetSingleBreaker(), 1);
    EXPECT_EQ(d.GetRowBreaker(), 2);
    EXPECT_EQ(d.GetColumnBreaker(), 3);
    EXPECT_EQ(d.GetRainbowBreaker(), 4);
    EXPECT_EQ(d.GetOvenBreaker(), 5);
    EXPECT_EQ(d.GetBeginFiveMoves(), 6);
    EXPECT_EQ(d.GetBeginRainbow(), 7);
    EXPECT_EQ(d.GetBeginBombBreaker(), -8);
    EXPECT_EQ(d.GetLevelScore(16), 4200);
    EXPECT_EQ(d.GetLevelStar(16), 2);
    EXPECT_TRUE(Logged("openedLevel ++++++++++++++++++ 17"));
    EXPECT_EQ(game.data->PrepareGameData(), written);
}

// Score and stars are kept separately, each at its best: 900 with 2 stars, then 800 with 3, gives
// 900 and 3; 950 with 1 then gives 950 and 3. A known level is updated in its place and a new one
// goes to the end, so the saved order is 4, 2, 7. A level without an entry reads as 0.
TEST_F(CoreDataTest, LevelStatisticsKeepTheBetterScoreAndStarsAndAppendNewLevels) {
    {
        Game game;
        CoreData& d = *game.data;
        d.SaveLevelStatistics(4, 900, 2);
        d.SaveLevelStatistics(2, 100, 1);
        d.SaveLevelStatistics(4, 800, 3);
        EXPECT_EQ(d.GetLevelScore(4), 900);
        EXPECT_EQ(d.GetLevelStar(4), 3);
        d.SaveLevelStatistics(4, 950, 1);
        EXPECT_EQ(d.GetLevelScore(4), 950);
        EXPECT_EQ(d.GetLevelStar(4), 3);
        d.SaveLevelStatistics(7, 300, 1);
        EXPECT_EQ(d.GetLevelStar(99), 0);
        EXPECT_EQ(d.GetLevelScore(99), 0);
    }
    EXPECT_NE(SavedText()->find(R"("level_statistics":[{"level_number":4,"level_score":950,"level_star":3},)"
                                R"({"level_number":2,"level_score":100,"level_star":1},)"
                                R"({"level_number":7,"level_score":300,"level_star":1}]})"),
              std::string::npos);
    Game game;
    EXPECT_EQ(game.data->GetLevelScore(4), 950);
    EXPECT_EQ(game.data->GetLevelStar(2), 1);
}

// The quoted "2" is read as 2 and written back as a plain number. The save of 50 with 1 star
// raises the score from 40 and keeps the 2 stars, in the entry's own order of keys.
TEST_F(CoreDataTest, EntriesReadFromTheFileKeepTheirKeyOrder) {
    Write("items.dat", SaveFile::Encode(With(kDefaults, "level_statistics",
                                             R"([{"level_star":"2","level_number":5,"level_score":40}])")));
    Game game;
    EXPECT_EQ(game.data->GetLevelStar(5), 2);
    game.data->SaveLevelStatistics(5, 50, 1);
    EXPECT_NE(SavedText()->find(R"([{"level_star":2,"level_number":5,"level_score":50}])"), std::string::npos);
}

struct ValueCase {
    const char* key;
    const char* stored;
    int CoreData::*field;
    int expected;
};

TEST_F(CoreDataTest, ValuesAreReadThroughTheirDecimalText) {
    // A purse of 0 or less reads as 250 and an opened level below 1 as 1, while a breaker stock of
    // -2 stays as it is. The last row expects a subtraction because 2147483648 does not fit a
    // 32-bit int, so the lowest value cannot be written as a plain int literal.
    const ValueCase cases[] = {
        {"player_coin", "0", &CoreData::playerCoin, 250},
        {"player_coin", "-3", &CoreData::playerCoin, 250},
        {"player_coin", "1", &CoreData::playerCoin, 1},
        {"player_coin", "\"12\"", &CoreData::playerCoin, 12},
        {"opened_level", "0", &CoreData::openedLevel, 1},
        {"opened_level", "-4", &CoreData::openedLevel, 1},
        {"opened_level", "\"7\"", &CoreData::openedLevel, 7},
        {"row_breaker", "-2", &CoreData::rowBreaker, -2},
        {"oven_breaker", "2147483647", &CoreData::ovenBreaker, 2147483647},
        {"begin_rainbow", "-2147483648", &CoreData::beginRainbow, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        Write("items.dat", SaveFile::Encode(With(kExample, c.key, c.stored)));
        Game game;
        EXPECT_EQ(game.data->*c.field, c.expected);
        // No file was set aside, so the value was accepted as read and does not come from a start
        // that refused the whole file.
        EXPECT_FALSE(Read("items.dat.unreadable"));
    }
}

TEST_F(CoreDataTest, EverySaveKeepsTheFileItReplacesAsTheBackup) {
    Game game;
    game.data->SavePlayerCoin(10);
    const auto before = Read("items.dat");
    game.data->SavePlayerCoin(20);
    EXPECT_EQ(Read("items.dat.bak"), before);
    EXPECT_NE(Read("items.dat"), before);
}

struct Unreadable {
    const char* what;
    std::string bytes;
    const char* reason;  // part of the logged reason, to show the case fails where it means to
};

std::vector<Unreadable> UnreadableFiles() {
    const std::string good = SaveFile::Encode(kExample);
    // Wraps the text in a valid envelope, so that a case fails on its JSON and not already on the
    // header.
    auto text = [](const std::string& t) { return SaveFile::Encode(t); };
    // The truncated file still names a length of 314 while its last ten bytes are gone. Nested(16)
    // stands inside the outer object, so its sixteenth bracket opens the seventeenth level:
    // {"player_coin": takes 15 columns, which puts that bracket at column 31. Trailing spaces are
    // valid JSON, so the last case is refused for its size alone.
    return {
        {"empty file", "", "header"},
        {"truncated", good.substr(0, good.size() - 10), "shorter than its length"},
        {"another envelope", "\x01" + good.substr(1), "header"},
        {"trailing bytes", good + '\0', "after the message end"},
        {"plain JSON without envelope", kExample, "header"},
        {"bad JSON", text(kExample.substr(0, 40)), "not JSON"},
        {"JSON not an object", text("[1,2]"), "not an object"},
        {"missing key", text(Without(kExample, R"("oven_breaker":0,)")), "no \"oven_breaker\""},
        {"fraction", text(With(kExample, "player_coin", "1.5")), "\"player_coin\" is not"},
        {"boolean", text(With(kExample, "row_breaker", "true")), "\"row_breaker\" is not"},
        {"null", text(With(kExample, "begin_rainbow", "null")), "\"begin_rainbow\" is not"},
        {"beyond 32 bits", text(With(kExample, "player_coin", "3000000000")), "\"player_coin\" is not"},
        {"below 32 bits", text(With(kExample, "opened_level", "-2147483649")), "\"opened_level\" is not"},
        {"quoted non-number", text(With(kExample, "single_breaker", "\"1a\"")), "\"single_breaker\" is not"},
        {"statistics missing", text(Without(kDefaults, R"(,"level_statistics":[])")), "no \"level_statistics\""},
        {"statistics not an array", text(With(kDefaults, "level_statistics", "{}")), "is not an array"},
        {"entry not an object", text(With(kDefaults, "level_statistics", "[1]")), "entry is not an object"},
        {"entry missing a key", text(Without(kExample, R"(,"level_star":2)")), "no integer \"level_star\""},
        {"entry value a fraction", text(With(kExample, "level_score", "9.5")), "no integer \"level_score\""},
        {"nested deeper than 16", text(With(kExample, "player_coin", Nested(16))), "too deep: line 1, column 31"},
        {"purse nested 47708 deep", text(With(kExample, "player_coin", Nested(47708))), "too deep"},
        {"deep extra key in an entry", text(With(kExample, "level_star", "3,\"note\":" + Nested(50000))), "too deep"},
        {"larger than any data file", text(kExample + std::string(Files::kMostDataFileBytes, ' ')), "larger than"},
    };
}

TEST_F(CoreDataTest, AnUnreadableFileFallsBackToTheBackupAndIsKeptAside) {
    const std::string backup = SaveFile::Encode(With(kExample, "player_coin", "777"));
    for (const auto& bad : UnreadableFiles()) {
        SCOPED_TRACE(bad.what);
        // Each case starts from an emptied directory, or a file kept aside by the case before
        // could pass for this one's.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("items.dat", bad.bytes);
        Write("items.dat.bak", backup);
        {
            Game game;
            EXPECT_EQ(game.data->GetPlayerCoin(), 777);
            EXPECT_EQ(game.data->GetLevelStar(1), 3);
            EXPECT_EQ(game.data->GetOpendedLevel(), 3);
        }
        EXPECT_EQ(Read("items.dat"), backup);  // rewritten at once from what was loaded
        EXPECT_EQ(Read("items.dat.unreadable"), bad.bytes);
        // An ordinary save makes the replaced file the backup. Here that would put the unreadable
        // file over the good copy, so a restore must leave the backup as it is.
        EXPECT_EQ(Read("items.dat.bak"), backup);
        EXPECT_TRUE(Logged(bad.reason));
        EXPECT_TRUE(Logged("restored from"));

        // Forgets the complaints of the first start, so that the check below speaks of the second
        // one, which must read the rewritten file without trouble.
        log_.clear();
        Game next;
        EXPECT_EQ(next.data->GetPlayerCoin(), 777);
        EXPECT_FALSE(Logged("cannot be read"));
    }
}

TEST_F(CoreDataTest, WhenFileAndBackupAreBothUnreadableProgressStartsFreshAndBothAreKept) {
    const std::string badMain = SaveFile::Encode("{\"player_coin\":");
    const std::string badBackup = "not a save";
    Write("items.dat", badMain);
    Write("items.dat.bak", badBackup);
    {
        Game game;
        EXPECT_EQ(game.data->GetPlayerCoin(), 0);
        EXPECT_EQ(game.data->GetOpendedLevel(), 1);
    }
    EXPECT_EQ(SavedText(), kDefaults);
    EXPECT_EQ(Read("items.dat.unreadable"), badMain);
    EXPECT_EQ(Read("items.dat.bak.unreadable"), badBackup);
    EXPECT_TRUE(Logged("starting fresh"));
    {
        // Both saves replace items.dat, which renews its backup, yet the files kept aside must
        // stay as they were.
        Game game;
        game.data->SavePlayerCoin(5);
        game.data->SavePlayerCoin(6);
    }
    EXPECT_EQ(Read("items.dat.unreadable"), badMain);
    EXPECT_EQ(Read("items.dat.bak.unreadable"), badBackup);
}

TEST_F(CoreDataTest, AnUnreadableFileWithoutBackupStartsFreshAndIsKept) {
    const std::string bad = SaveFile::Encode(With(kExample, "player_coin", "1.5"));
    Write("items.dat", bad);
    Game game;
    // 0 and not 250: a fresh start holds the defaults themselves, and an empty purse is raised
    // when it is read from a file.
    EXPECT_EQ(game.data->GetPlayerCoin(), 0);
    EXPECT_EQ(SavedText(), kDefaults);
    EXPECT_EQ(Read("items.dat.unreadable"), bad);
}

TEST_F(CoreDataTest, ACrashBetweenTemporaryWriteAndRenameLosesNothing) {
    const std::string good = SaveFile::Encode(With(kExample, "player_coin", "500"));
    const std::string newer = SaveFile::Encode(With(kExample, "player_coin", "900"));
    Write("items.dat", good);
    // Torn temporaries of the file and of its backup, as a crash before the renames leaves them.
    Write("items.dat.tmp", newer.substr(0, newer.size() / 2));
    Write("items.dat.bak.tmp", good.substr(0, 30));
    {
        Game game;
        // The half-written newer save with 900 coins is ignored; the start reads items.dat, which
        // the crash had not yet touched.
        EXPECT_EQ(game.data->GetPlayerCoin(), 500);
        EXPECT_FALSE(Logged("cannot be read"));
        EXPECT_EQ(Read("items.dat"), good);
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{"items.dat"});  // the start removed them
        game.data->SavePlayerCoin(600);
    }
    EXPECT_EQ(Read("items.dat.bak"), good);
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"items.dat", "items.dat.bak"}));
    Game game;
    EXPECT_EQ(game.data->GetPlayerCoin(), 600);
}

TEST_F(CoreDataTest, ABackupWithoutItsFileIsRestoredAndAnUnreadableOneKeptAside) {
    const std::string backup = SaveFile::Encode(With(kExample, "player_coin", "777"));
    Write("items.dat.bak", backup);
    {
        Game game;
        EXPECT_EQ(game.data->GetPlayerCoin(), 777);
        EXPECT_EQ(game.data->GetLevelStar(1), 3);
        EXPECT_TRUE(Logged("restored from"));
    }
    EXPECT_EQ(Read("items.dat"), backup);
    EXPECT_EQ(Read("items.dat.bak"), backup);

    // The second half needs an empty directory, in which the one file is a backup without an
    // envelope. With nothing to restore from, the start writes the defaults and keeps the backup
    // under another name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("items.dat.bak", "not a save");
    Game game;
    EXPECT_EQ(game.data->GetPlayerCoin(), 0);
    EXPECT_EQ(SavedText(), kDefaults);
    EXPECT_EQ(Read("items.dat.bak.unreadable"), "not a save");
}

// A restore stopped before its k-th file change, for every k, as a crash there would stop it:
// the backup is never moved or replaced, so the next start restores again and nothing is lost.
TEST_F(CoreDataTest, ARestoreCutShortBeforeAnyFileChangeLosesNothing) {
    const std::string backup = SaveFile::Encode(With(kExample, "player_coin", "777"));
    const std::string bad = SaveFile::Encode("{\"player_coin\":");
    for (const bool mainThere : {true, false}) {
        // allowed is the number of file changes let through. The loop has no bound of its own; it
        // ends at the break, once a restore has asked for no more changes than it was allowed.
        for (int allowed = 0;; ++allowed) {
            SCOPED_TRACE((mainThere ? "unreadable file, " : "no file, ") + std::to_string(allowed) + " changes done");
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            if (mainThere) Write("items.dat", bad);
            Write("items.dat.bak", backup);
            int asked = 0;
            // asked counts refused requests too: with allowed at 2, the first two pass and a third
            // is refused but still counted, so asked ends above allowed and the loop goes on.
            Files::SetChangeGate([&](Files::Change, const std::string&) { return asked++ < allowed; });
            {
                Game cut;
                EXPECT_EQ(cut.data->GetPlayerCoin(), 777);
            }
            // Lifted before the next start, which must write freely; its changes are then not
            // added to asked either.
            Files::SetChangeGate({});
            EXPECT_EQ(Read("items.dat.bak"), backup);
            {
                Game next;
                EXPECT_EQ(next.data->GetPlayerCoin(), 777);
                EXPECT_EQ(next.data->GetLevelStar(1), 3);
                EXPECT_EQ(next.data->GetOpendedLevel(), 3);
            }
            EXPECT_EQ(Read("items.dat"), backup);
            if (mainThere) {
                EXPECT_EQ(Read("items.dat.unreadable"), bad);
            }
            if (asked <= allowed) break;  // the restore ran whole: every point before it was tried
        }
    }
}

TEST_F(CoreDataTest, ARestoreOnAFullDiskKeepsTheBackupUntilThereIsRoom) {
    const std::string backup = SaveFile::Encode(With(kExample, "player_coin", "777"));
    const std::string bad = SaveFile::Encode(With(kExample, "player_coin", "1.5"));
    Write("items.dat", bad);
    Write("items.dat.bak", backup);
    // Renames and removals need no room; nothing can be written.
    Files::SetChangeGate([](Files::Change change, const std::string&) { return change != Files::Change::Write; });
    // The second start shows that the first, unable to write, did not use up the backup.
    for (int start = 0; start < 2; ++start) {
        Game game;
        EXPECT_EQ(game.data->GetPlayerCoin(), 777);
        game.data->SavePlayerCoin(800);  // cannot be written, and takes nothing with it
    }
    EXPECT_EQ(Read("items.dat.bak"), backup);
    Files::SetChangeGate({});
    {
        Game game;
        // 777, not the 800 saved on the full disk: that amount was held in memory alone and went
        // with its start.
        EXPECT_EQ(game.data->GetPlayerCoin(), 777);
        EXPECT_EQ(game.data->GetLevelStar(2), 2);
    }
    EXPECT_EQ(Read("items.dat"), backup);
    EXPECT_EQ(Read("items.dat.unreadable"), bad);
}

TEST_F(CoreDataTest, TheFirstInstanceIsKeptAndSurvivesSceneChanges) {
    World::RegisterScene("progress-test-next", [](World&) {});
    Game game;
    ASSERT_EQ(CoreData::instance, game.data);
    game.data->SavePlayerCoin(42);
    // A second CoreData leaves instance as it is, and its object is gone after the next step,
    // while the first one lives through the scene change with its coins.
    CoreData* copy = game.world.CreateObject("CoreData copy")->AddComponent<CoreData>();
    EXPECT_EQ(CoreData::instance, game.data);
    EXPECT_EQ(copy->playerCoin, 0);  // the copy never loaded
    game.world.Step();
    EXPECT_EQ(game.world.Find("CoreData copy"), nullptr);

    ASSERT_TRUE(game.world.LoadSceneNow("progress-test-next"));
    EXPECT_EQ(CoreData::instance, game.data);
    EXPECT_EQ(CoreData::instance->GetPlayerCoin(), 42);
}
}  // namespace

// A save that cannot be written says so to its caller and to the player, once for a run of
// failures; the next save tries again, and a failure after a good save is told again.
TEST_F(CoreDataTest, AFailedSaveIsToldOnceAndTheNextSaveTriesAgain) {
    Resources::RegisterTemplate(SaveNotice::kTemplate, [](SceneObject& o) { o.AddComponent<SaveNotice>(); });
    Game game;
    bool full = true;
    // Refuses changes to the save file itself and lets those to other paths through. full is
    // captured by reference, so the lines below fill and empty the disk by setting it. The Game is
    // made before the gate, so its defaults are already on disk.
    Files::SetChangeGate([&](Files::Change, const std::string& path) { return !full || path != CoreData::SavePath(); });
    const auto notices = [&] {
        int n = 0;
        for (const auto& o : game.world.roots()) n += o->name == SaveNotice::kShownName ? 1 : 0;
        return n;
    };
    EXPECT_FALSE(game.data->SavePlayerCoin(10));
    EXPECT_EQ(notices(), 1);
    game.world.RunFor(SaveNotice::kShownSeconds + 0.5);
    EXPECT_EQ(notices(), 0) << "it goes by itself";
    EXPECT_FALSE(game.data->SaveOpendedLevel(2));
    EXPECT_EQ(notices(), 0) << "told once";
    full = false;
    EXPECT_TRUE(game.data->SaveSingleBreaker(3));
    // The refused saves kept their values in memory: this one save brings the 10 coins and level 2
    // to the file together with the 3 breakers.
    EXPECT_EQ(SavedText(),
              With(With(With(kDefaults, "player_coin", "10"), "opened_level", "2"), "single_breaker", "3"));
    full = true;
    EXPECT_FALSE(game.data->SavePlayerCoin(11));
    EXPECT_EQ(notices(), 1);
}
