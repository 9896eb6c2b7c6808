// A level of the game's level scene played as a new player's first visit, with its tutorial on,
// and the ways a player meets it: the step shown, its controls, a tap on a lit cell.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "boosters/BoosterFixture.h"
#include "platform/SceneObject.h"
#include "tutorial/Help.h"
#include "tutorial/StepFocus.h"

class TutorialFixture : public BoosterFixture {
protected:
    TutorialFixture() {
        tutorials = true;
        hints = true;
    }

    // Plays `level` as level `stage` for a player whose highest open level is `opened`.
    itemGrid& Visit(const LevelBuilder& level, int stage, int opened = 0, std::uint64_t seed = 1, int stock = 1) {
        itemGrid& b = Play(level, seed, stage, /*start=*/false);
        CoreData::instance->SaveOpendedLevel(opened ? opened : stage);
        for (const BoosterKind& kind : AllBoosters()) kind.SaveStock(stock);
        EXPECT_TRUE(world.RunUntil([this] { return StartSequenceOver(); }, kStartSeconds));
        world.RunFrames(2);
        return b;
    }

    Help& Tutorial() const { return *Help::instance; }
    // The step objects made so far, shown or hidden, in the order they were made.
    std::vector<std::string> Made() const {
        std::vector<std::string> names;
        const SceneObject* holder = Help::instance->gameObject;
        for (size_t k = 0; k < holder->childCount(); ++k)
            if (holder->GetChild(k)->GetComponent<StepFocus>()) names.push_back(holder->GetChild(k)->name);
        return names;
    }
    bool Shown(const std::string& name) const {
        SceneObject* o = world.Find(name);
        return o && o->activeInHierarchy();
    }
    // A hint search is under way: looking, or showing what it found before it looks again.
    bool HintSearching() const { return board().checkHintCall > 0 || board().showHintCall > 0; }

    static SceneObject* PartOf(SceneObject* o, const std::string& name) {
        if (o->name == name) return o;
        for (size_t k = 0; k < o->childCount(); ++k)
            if (SceneObject* found = PartOf(o->GetChild(k), name)) return found;
        return nullptr;
    }

    // A press and release on a cell the shown step lights, or, with none lit, on a cell of a group.
    std::pair<int, int> LitCell() const {
        if (SceneObject* step = Tutorial().current.get())
            if (auto* focus = step->GetComponent<StepFocus>(); focus && !focus->cells().empty())
                return focus->cells().front();
        for (int i = 0; i < board().Rows(); ++i)
            for (int j = 0; j + 1 < board().Columns(); ++j) {
                const Node* a = board().GetNode(i, j);
                const Node* b = board().GetNode(i, j + 1);
                if (a && b && a->item && b->item && a->item->IsCookie() && a->item->color == b->item->color)
                    return {i, j};
            }
        return {0, 0};
    }
    bool TapLit() {
        if (!world.RunUntil([this] { return !board().lockSwap; }, 10)) return false;
        const int before = board().decisionsTaken;
        const auto [i, j] = LitCell();
        Touch(i, j);
        return SettleAfter(before);
    }
};
