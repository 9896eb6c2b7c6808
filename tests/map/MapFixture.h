// The whole game headless through the driver of `tapfall drive`, with level files of the test's
// own: an asset folder holding only the levels a test writes, and a data folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Drive.h"
#include "map/MapScene.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/LevelBuilder.h"

// A small level of red, blue and green whose board always holds pairs.
inline LevelBuilder SmallLevel() {
    return LevelBuilder("R R G / B B G / G B B").Set("items", "1,1,0,0,1,0").Set("items_weight", "10,10,0,0,10,0");
}
// A level won by its first tap: the red pair at the top left is the whole target.
inline LevelBuilder OneTapWin() {
    return SmallLevel().Set("moves", 1).Set("target_1", "2,2,5").Set("score_star_1", "20");
}
// A level lost by its first tap.
inline LevelBuilder OneTapLoss() { return SmallLevel().Set("moves", 1).Set("target_1", "2,9,5"); }

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        const std::string id = std::to_string(::getpid()) + "-" + std::to_string(++counter);
        root_ = std::filesystem::temp_directory_path() / ("tapfall-game-" + id);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets" / "Levels");
        Resources::SetAssetRoot((root_ / "assets").string());
    }
    void TearDown() override {
        driver.reset();
        Resources::SetAssetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void WriteLevel(int n, const LevelBuilder& level) { WriteLevelText(n, level.Text()); }
    void WriteLevelText(int n, const std::string& text) {
        std::ofstream(root_ / "assets" / "Levels" / (std::to_string(n) + ".json")) << text;
    }
    std::string dataDir() const { return (root_ / "data").string(); }

    // A start of the game on the title, continuing the story the data folder holds.
    void Start(const std::string& now = "2026-06-01T12:00:00") {
        driver.reset();
        DriveOptions options;
        options.dataDir = dataDir();
        options.now = now;
        options.now->at(10) = ' ';
        options.noAds = !houseAds;
        driver = std::make_unique<Driver>(options);
        ASSERT_EQ(driver->error(), "");
    }
    // Runs the steps; the first one that cannot be done fails the test.
    void Do(const std::string& steps) {
        for (const std::string& step : SplitSteps(steps)) {
            const auto error = driver->Step(step);
            ASSERT_FALSE(error) << step << ": " << *error;
        }
    }
    nlohmann::json Dump() { return nlohmann::json::parse(driver->Dump()); }
    World& world() { return driver->world(); }
    SceneObject* Find(const std::string& name) { return world().Find(name); }
    std::string TextOf(const std::string& name) {
        SceneObject* o = Find(name);
        const Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    bool IsOpen(const std::string& popup) {
        const nlohmann::json state = Dump();
        for (const auto& name : state["popups"])
            if (name == popup) return true;
        return false;
    }
    MapScene& map() { return *MapScene::Current(); }
    // An object inside an open popup, shown or not.
    SceneObject* InPopup(const std::string& popup, const std::string& name) {
        SceneObject* p = Find(popup);
        return p ? Named(p, name) : nullptr;
    }
    static SceneObject* Named(SceneObject* o, const std::string& name) {
        if (o->name == name) return o;
        for (size_t k = 0; k < o->childCount(); ++k)
            if (SceneObject* found = Named(o->GetChild(k), name)) return found;
        return nullptr;
    }

    std::unique_ptr<Driver> driver;
    bool houseAds = false;  // the game's own ads; off where a test is about something else

private:
    std::filesystem::path root_;
};
