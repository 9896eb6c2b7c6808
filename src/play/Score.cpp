// The score and the moves as the board reports them to the top bar.
#include <algorithm>
#include <array>

#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "play/UITop.h"

void itemGrid::TopBarDecreaseMoves() {
    if (UITop) UITop->DecreaseMoves(false);
}

// A score target is met by the score itself: its count is what the score still lacks. The rules of
// play name no unit for it, and a level that asks for points ("score 2000") must be winnable.
void itemGrid::TopBarUpdateScore() {
    if (const StageLoader* level = StageLoader::instance.get()) {
        const std::array<std::pair<TARGET_TYPE, int>, 4> slots = {{{level->target1Type, level->target1Amount},
                                                                   {level->target2Type, level->target2Amount},
                                                                   {level->target3Type, level->target3Amount},
                                                                   {level->target4Type, level->target4Amount}}};
        const std::array<int itemGrid::*, 4> left = {&itemGrid::target1Left, &itemGrid::target2Left,
                                                     &itemGrid::target3Left, &itemGrid::target4Left};
        for (size_t n = 0; n < slots.size(); ++n)
            if (slots[n].first == TARGET_TYPE::SCORE) this->*left[n] = std::max(0, slots[n].second - score);
    }
    if (UITop) {
        UITop->UpdateProgressBar(score);
        UITop->UpdateScoreAmount(score);
    }
}
