// A level in the game's level scene with the booster bar, the stocks and the purse set before the
// bar reads them, and the player's ways to use it: press a bar button, touch a cell, wait for the
// fired booster's move to settle.
#pragma once

#include <string>
#include <vector>

#include "boosters/Booster.h"
#include "boosters/BoosterKinds.h"
#include "boosters/UI_Booster.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "progress/CoreData.h"
#include "progress/SaveFile.h"
#include "support/BoardFixture.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"

class BoosterFixture : public BoardFixture {
protected:
    // Plays `level` as level `stage` with `stock` of every booster and `coins` in the purse.
    itemGrid& PlayWith(const LevelBuilder& level, int stage = 30, int stock = 1, int coins = 0,
                       std::uint64_t seed = 1) {
        itemGrid& b = Play(level, seed, stage, /*start=*/false);
        for (const BoosterKind& kind : AllBoosters()) kind.SaveStock(stock);
        CoreData::instance->SavePlayerCoin(coins);
        EXPECT_TRUE(world.RunUntil([this] { return StartSequenceOver(); }, kStartSeconds));
        return b;
    }

    Booster& Bar() const { return *Booster::instance; }
    int Stock(BOOSTER_TYPE type) const { return FindBooster(type)->Stock(); }
    std::string Label(BOOSTER_TYPE type) const { return Bar().Amount(type)->text; }
    bool Armed(BOOSTER_TYPE type) const { return board().booster == type && Bar().Marker(type)->activeSelf(); }

    // A finger on the button; its handlers run a moment after the press.
    void PressButton(BOOSTER_TYPE type) {
        input.Tap(ScreenPoint(Bar().Button(type)));
        world.RunFor(0.25);
    }
    void PressNamed(const std::string& name) {
        SceneObject* button = world.Find(name);
        ASSERT_NE(button, nullptr) << name;
        input.Tap(ScreenPoint(button));
        world.RunFor(0.25);
    }
    // A finger on the cell: the press and the release.
    void Touch(int i, int j) {
        input.Tap(ScreenPoint(i, j));
        world.RunFrames(2);
    }
    // The routine a booster started, then the cascade it ends in.
    bool SettleBooster(double maxSeconds = 30) {
        if (!world.RunUntil([this] { return board().boosterRoutinesRunning == 0; }, maxSeconds)) return false;
        return SettleAfter(board().decisionsTaken, maxSeconds) &&
               world.RunUntil([this] { return !board().lockSwap; }, maxSeconds);
    }

    // The stock the save file holds now, read back from the file.
    int SavedStock(BOOSTER_TYPE type) {
        const auto bytes = Files::ReadAll(CoreData::SavePath());
        const auto text = bytes ? SaveFile::Decode(*bytes) : std::nullopt;
        if (!text) return -1;
        return nlohmann::json::parse(*text).value(KeyOf(type), -1);
    }
    static std::string KeyOf(BOOSTER_TYPE type) { return *FindBooster(type)->saveKey; }
};

// Red and yellow alternating: no group anywhere, so only a booster changes the board. `put` gives
// other words for some cells.
struct PutCell {
    int i, j;
    std::string word;
};
inline std::string Checkerboard(int rows, int columns, const std::vector<PutCell>& put = {}) {
    std::string picture;
    for (int i = 0; i < rows; ++i) {
        if (i) picture += " / ";
        for (int j = 0; j < columns; ++j) {
            std::string word = (i + j) % 2 ? "Y" : "R";
            for (const PutCell& p : put)
                if (p.i == i && p.j == j) word = p.word;
            picture += (j ? " " : "") + word;
        }
    }
    return picture;
}
