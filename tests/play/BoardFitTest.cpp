// The level screen fits its board between the target panel and the strip under it: small boards
// grow up to a largest cell, big ones shrink, and every board is centred in that room.
#include <gtest/gtest.h>

#include <string>

#include "support/BoardFixture.h"

namespace {
// A board size with the range its cell may take on screen.
struct FitCase {
    const char* what;
    int rows, columns;
    float cellAtLeast, cellAtMost;  // on-screen cell size, reference pixels
};
// GoogleTest finds this by argument-dependent lookup and prints the words instead of raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

// The colour moves on by one along a row and by three down a column, modulo four, so direct
// neighbours always differ and no match stands at the start.
std::string Board(int rows, int columns) {
    static const char kColours[] = {'R', 'G', 'B', 'Y'};
    std::string picture;
    for (int i = 0; i < rows; ++i) {
        if (i) picture += " / ";
        for (int j = 0; j < columns; ++j) {
            if (j) picture += ' ';
            picture += kColours[(i * 3 + j) % 4];
        }
    }
    return picture;
}

class BoardFit : public BoardFixture, public ::testing::WithParamInterface<FitCase> {};
}  // namespace

TEST_P(BoardFit, TheBoardFillsTheRoomUnderThePanelsUpToTheLargestCell) {
    const FitCase& c = GetParam();
    Play(LevelBuilder(Board(c.rows, c.columns)));
    const Camera& camera = *Camera::main;
    auto onScreen = [&](int i, int j) {  // reference pixels from the top left
        // Goes through the board's own transform, so its scale and shift are part of what is
        // measured.
        const Vec3 p = camera.WorldToScreenPoint(board().gameObject->TransformPoint(board().NodeLocalPosition(i, j)));
        return Vec3{p.x, 1280 - p.y, 0};
    };
    const Vec3 first = onScreen(0, 0), last = onScreen(c.rows - 1, c.columns - 1);
    // Measured between the outer centres and divided by the gaps, one fewer than the cells: nine
    // columns have eight. A single column is measured by its rows instead.
    const float cell = c.columns > 1 ? (last.x - first.x) / (c.columns - 1) : (last.y - first.y) / (c.rows - 1);
    EXPECT_GE(cell, c.cellAtLeast);
    EXPECT_LE(cell, c.cellAtMost);
    // The points are cell centres, so half a cell is taken off to reach the edge.
    EXPECT_GE(first.y - cell / 2, 360) << "the top row is under the target panel";
    EXPECT_LE(last.y + cell / 2, 1090) << "the bottom row is in the boosters' strip";
    EXPECT_NEAR((first.x + last.x) / 2, 360, 1) << "not centred";
    EXPECT_GE(first.x - cell / 2, 0);
    EXPECT_LE(last.x + cell / 2, 720);
}

// The room sets the upper limits: 720 / 9 = 80 for nine columns, and (1090 - 360) / 12, about
// 60.8, for twelve rows.
INSTANTIATE_TEST_SUITE_P(Boards, BoardFit,
                         ::testing::Values(FitCase{"small grows to the largest cell", 3, 5, 99, 101},
                                           FitCase{"nine by nine", 9, 9, 68, 80},
                                           FitCase{"tall shrinks", 12, 7, 40, 62},
                                           FitCase{"one cell", 1, 2, 99, 101}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // Test names may not hold spaces, so other characters become
                             // underscores. The cast matters because isalnum is undefined for
                             // negative values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });
