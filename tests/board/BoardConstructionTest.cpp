// Building the board: geometry, the scene objects with their names and links, what each layer
// creates where, borders around the playing field and the cells' neighbourhood questions.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/BoardFixture.h"

namespace {

using T = ITEM_TYPE;

// Cells are joined by single spaces with none in front: Row("B", 3) gives "B B B".
std::string Row(const std::string& cell, int columns) {
    std::string row;
    for (int j = 0; j < columns; ++j) row += (j ? " " : "") + cell;
    return row;
}
// Rows are joined by " / ", the separator of the board pictures: Square("B", 2) gives "B B / B B".
std::string Square(const std::string& cell, int n) {
    std::string picture;
    for (int i = 0; i < n; ++i) picture += (i ? " / " : "") + Row(cell, n);
    return picture;
}

// Keeps the order of the children, so comparing the whole list also pins down which layer was
// created before which.
std::vector<std::string> ChildNames(const SceneObject& obj) {
    std::vector<std::string> names;
    for (size_t k = 0; k < obj.childCount(); ++k) names.push_back(obj.GetChild(k)->name);
    return names;
}

// Takes every child of the tile for a border. A multiset ignores their order but keeps duplicates,
// so a border created twice shows up in count() and size().
std::multiset<std::string> BorderNames(const Node& cell) {
    const SceneObject* tile = cell.tile->gameObject;
    std::multiset<std::string> names;
    for (const std::string& n : ChildNames(*tile)) names.insert(n);
    return names;
}

}  // namespace

class BoardConstruction : public BoardFixture {};

TEST_F(BoardConstruction, CellCentresAreCentredAcrossAndOneUnitBelowTheMiddle) {
    Load(LevelBuilder(Square("B", 9)));
    // Cells are 0.75 apart. Cell (0, 0) lies four columns left of the middle, 4 * -0.75 = -3, and
    // four rows above it, 4 * 0.75 - 1 = 2; row 8 mirrors that at -3 - 1 = -4.
    const struct {
        int i, j;
        Vec3 centre;
    } cases[] = {{0, 0, {-3, 2, 0}}, {8, 8, {3, -4, 0}}, {4, 4, {0, -1, 0}}, {0, 8, {3, 2, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(board().NodeLocalPosition(c.i, c.j), c.centre) << c.i << "," << c.j;
        EXPECT_EQ(PieceAt(c.i, c.j)->gameObject->localPosition, c.centre) << "the piece sits at its cell's centre";
    }
    EXPECT_FLOAT_EQ(board().NodeSize(), 0.75f);
}

TEST_F(BoardConstruction, AOneColumnBoardPutsEveryCellOnTheMiddleLine) {
    Load(LevelBuilder("B / G / R / Y"));
    // The only column is also the middle one, so no row may shift sideways.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(board().NodeLocalPosition(i, 0).x, 0.0f);
}

TEST_F(BoardConstruction, CellsOutsideTheGridAreEmptyAndOrdersAreArithmetic) {
    Load(LevelBuilder("B G R / Y B G"));
    // One step past each edge in turn: above, left, below and right of the 2 by 3 grid.
    for (auto [i, j] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 3}}) EXPECT_EQ(board().GetNode(i, j), nullptr);
    EXPECT_EQ(board().NodeOrder(2, 0), 6);  // computed without complaint, never an index
    // Row times column count plus column: 1 * 3 + 2 = 5, the last cell of this board.
    EXPECT_EQ(board().GetNode(1, 2)->OrderOnBoard(), 5);
}

TEST_F(BoardConstruction, EveryCellIsANamedChildOfTheBoardLinkedBothWays) {
    Load(LevelBuilder("B G R / Y B G / . R B").Waffles(". 2 . / . . . / . . 1").Locks(". . . / . X . / . . ."));
    // The number in the name is the cell's order: 1 * 3 + 1 = 4, the centre of the 3 by 3 board.
    SceneObject* cellObject = world.Find("Node 4");
    ASSERT_NE(cellObject, nullptr);
    EXPECT_EQ(cellObject->parent(), board().gameObject);
    Node* cell = cellObject->GetComponent<Node>();
    EXPECT_EQ(cell, board().nodes[4].get());
    EXPECT_EQ((std::pair{cell->i, cell->j}), (std::pair{1, 1}));
    EXPECT_EQ(cell->grid.get(), &board());
    // The order of the list matters here. The centre has a lock but no waffle, so there is no
    // "Waffle" entry.
    EXPECT_EQ(ChildNames(*cellObject), (std::vector<std::string>{"Tile", "Item", "Mask", "Lock"}));
    EXPECT_EQ(cell->tile->node.get(), cell);
    EXPECT_EQ(cell->cage->node.get(), cell);
    EXPECT_EQ(cell->cage->type, LOCK_TYPE::LOCK_1);
    EXPECT_EQ(cell->item->node.get(), cell);
    EXPECT_EQ(cell->item->board.get(), &board());
    EXPECT_EQ(cell->item->color, 1);

    Node* waffled = Cell(0, 1);
    EXPECT_EQ(waffled->waffle->type, WAFFLE_TYPE::WAFFLE_2);
    EXPECT_EQ(waffled->waffle->node.get(), waffled);
    // The opposite case: a waffle between tile and piece, and no lock.
    EXPECT_EQ(ChildNames(*waffled->gameObject), (std::vector<std::string>{"Tile", "Waffle", "Item", "Mask"}));
    EXPECT_EQ(Cell(2, 2)->waffle->type, WAFFLE_TYPE::WAFFLE_1);
    EXPECT_FALSE(Cell(0, 0)->waffle);
    EXPECT_EQ(board().nodes.size(), 9u);
}

TEST_F(BoardConstruction, PiecesAndMasksGoOnlyWhereAFloorCanHoldThem) {
    Load(LevelBuilder("B G R / Y . toymine_3").Floor("L = _ / D L L").Locks(". . X / . X ."));
    // The G stands on a pass-through cell and the R on no floor at all, so both are dropped from
    // the picture without an error.
    EXPECT_EQ(Kinds(), "B . . / Y . toymine_3");
    // The mask follows the floor and not the piece: (1, 1) holds nothing and still gets one.
    const struct {
        int i, j;
        bool mask;
    } cells[] = {{0, 0, true}, {0, 1, false}, {0, 2, false}, {1, 0, true}, {1, 1, true}, {1, 2, true}};
    for (const auto& c : cells)
        EXPECT_EQ(Cell(c.i, c.j)->gameObject->FindChild("Mask") != nullptr, c.mask) << c.i << "," << c.j;
    // A cage is placed whatever lies under it.
    EXPECT_TRUE(Cell(0, 2)->cage);
    // This cell has a floor but no piece, while (0, 2) above has neither.
    EXPECT_TRUE(Cell(1, 1)->cage);
    EXPECT_EQ(Cell(0, 1)->tile->type, TILE_TYPE::PASS_THROUGH);
    EXPECT_EQ(Cell(1, 0)->tile->type, TILE_TYPE::DARD_TILE);
}

TEST_F(BoardConstruction, CollectionBoxesHangUnderCollectionColumnsAndCells) {
    Load(LevelBuilder("B G R / . B .")
             .Floor("L L L / _ L _")
             .Set("target_1", "5,3,1")
             .Set("collectible_signs", "0,1,7")
             .Set("collectible_node", "5"));
    // Gives null for a cell without a box, which the checks below rely on.
    auto box = [this](int i, int j) { return Cell(i, j)->gameObject->FindChild("Box"); };
    EXPECT_EQ(box(1, 0), nullptr) << "a collection column whose bottom cell has no floor";
    ASSERT_NE(box(1, 1), nullptr);
    // The box's local position includes the cell's whole offset on the board, as a piece's does.
    // It hangs 0.55 under the cell's centre, which is 0.175 past the lower edge at 0.375.
    EXPECT_EQ(box(1, 1)->localPosition, board().NodeLocalPosition(1, 1) + Vec3(0, -0.55f, 0));
    // Cell 5 of collectible_node is 1 * 3 + 2, so (1, 2). Its column is not among the signs, which
    // name 0, 1 and a 7 that lies off this board.
    EXPECT_NE(box(1, 2), nullptr) << "a collection cell gets its box whatever its floor";
    // Column 0 is a collection column, but a column's box belongs to its bottom cell, not its top
    // one.
    EXPECT_EQ(box(0, 0), nullptr);
}

TEST_F(BoardConstruction, NoCollectionBoxesWithoutACollectibleTarget) {
    // Signs and nodes both ask for boxes here, so only the absent target can explain why none
    // appear.
    Load(LevelBuilder("B G / Y B").Set("collectible_signs", "0,1").Set("collectible_node", "0,3"));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(Cell(i, j)->gameObject->FindChild("Box"), nullptr);
}

TEST_F(BoardConstruction, BordersFrameEverySideThatFacesNoFloor) {
    Load(LevelBuilder(". . . . . / . B . G G / . . . . . / . . . . R")
             .Floor("_ _ _ _ _ / _ L _ L L / _ _ _ _ _ / _ _ _ = L"));
    // A one-cell island: four pieces, all outer corners.
    EXPECT_EQ(BorderNames(*Cell(1, 1)),
              (std::multiset<std::string>{"top_left_corner_right_corner", "bottom_left_corner_right_corner",
                                          "left_top_corner_bottom_corner", "right_top_corner_bottom_corner"}));
    // Two cells side by side: six pieces, none on the shared edge.
    EXPECT_EQ(BorderNames(*Cell(1, 3)).size() + BorderNames(*Cell(1, 4)).size(), 6u);
    // The right-hand neighbour is floor, so this cell has top, bottom and left borders and its
    // neighbour top, bottom and right: 3 + 3 = 6.
    EXPECT_EQ(BorderNames(*Cell(1, 3)).count("right_top_corner_bottom_corner"), 0u);
    // The name gives the side, then how the border begins and ends. This one starts at an outer
    // corner and ends in "top", running straight on into the neighbour's top border.
    EXPECT_EQ(BorderNames(*Cell(1, 3)).count("top_left_corner_top"), 1u);
    // A pass-through neighbour counts as no floor.
    EXPECT_EQ(BorderNames(*Cell(3, 4)).count("left_top_corner_bottom_corner"), 1u);
    EXPECT_TRUE(BorderNames(*Cell(3, 3)).empty()) << "pass-through cells get no borders";
}

TEST_F(BoardConstruction, AnInnerCornerBeginsWithABevel) {
    Load(LevelBuilder("B B / . B").Floor("L L / _ L"));
    // Cell (1, 1): its upper-left diagonal is floor while its left is not.
    EXPECT_EQ(BorderNames(*Cell(1, 1)).count("left_top_bevel_bottom_corner"), 1u);
    const SceneObject* piece = Cell(1, 1)->tile->gameObject->FindChild("left_top_bevel_bottom_corner");
    ASSERT_NE(piece, nullptr);
    // Compared in world space: the border lies 0.55 left of the tile's centre, outside the cell's
    // own half width of 0.375.
    EXPECT_EQ(piece->position(), Cell(1, 1)->tile->gameObject->position() + Vec3(-0.55f, 0, 0));
}

TEST_F(BoardConstruction, AFreshBoardKeepsItsGroups) {
    Load(LevelBuilder("B B G / R R R"));
    // The pair of B and the row of three R are ready-made groups; loading must neither clear nor
    // shuffle them.
    EXPECT_EQ(Kinds(), "B B G / R R R");
}

// A suite of its own, so that questions put to single cells are reported apart from the building
// of the board.
class BoardNode : public BoardFixture {};

TEST_F(BoardNode, FloorsDecideWhatACellCanHoldAndLetThrough) {
    Load(LevelBuilder(". . . .").Floor("L D = _"));
    // Holding and letting through are separate answers: only the pass-through cell, "=", differs
    // between them.
    const struct {
        int j;
        bool store, through;
    } cases[] = {{0, true, true}, {1, true, true}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cell(0, c.j)->CanStoreItem(), c.store) << c.j;
        EXPECT_EQ(Cell(0, c.j)->CanGoThrough(), c.through) << c.j;
    }
}

TEST_F(BoardNode, NewPiecesReachACellOnlyPastPassableCellsAndMovablePieces) {
    Load(LevelBuilder("B toymine_3 . B / G B . G / R G B R")
             .Floor("L L = L / L L L L / L L L L")
             .Locks(". . . X / . . . . / . . . ."));
    // The answer depends on the whole column above, not just the next cell: (2, 3) has a plain G
    // directly over it and is still closed by the cage at (0, 3).
    const struct {
        int i, j;
        bool open;
    } cases[] = {
        {0, 0, true},   // the top row has nothing above it
        {2, 0, true},   // plain pieces above can move
        {2, 1, false},  // a toy mine two rows up cuts the column off
        {2, 2, true},   // a pass-through cell above does not
        {0, 2, false},  // a pass-through cell cannot hold a piece itself
        {2, 3, false},  // a caged piece cannot move
    };
    for (const auto& c : cases) EXPECT_EQ(Cell(c.i, c.j)->CanGenerateNewItem(), c.open) << c.i << "," << c.j;
}

TEST_F(BoardNode, RandomGingerbreadTakesItsColourFromThePlainPieceWeights) {
    Load(LevelBuilder("generic_CollectableToy generic_CollectableToy generic_lego_box")
             .Set("items", "0,0,0,0,1,0")
             .Set("items_weight", "0,0,0,0,5,0"));
    // Only one colour is enabled, so the random draw has a single possible outcome and the kinds
    // can be compared exactly.
    EXPECT_EQ(Kinds(), "red_CollectableToy red_CollectableToy red_lego_box");
}

TEST_F(BoardNode, RandomPiecesAreOfTheLevelsColoursNeverTheCone) {
    // Two of the six entries are enabled, with weights 3 and 1. The 36 draws test which kinds
    // appear, not their proportions.
    Load(LevelBuilder(Square("?", 6)).Set("items", "0,1,0,1,0,0").Set("items_weight", "0,3,0,1,0,0"));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) EXPECT_TRUE(KindAt(i, j) == T::GreenBox || KindAt(i, j) == T::PURPLEBOX);
}

TEST_F(BoardNode, NeighboursAreTheEightSurroundingCellsAndNothingOutside) {
    Load(LevelBuilder("B G R / Y B G / R Y B"));
    const struct {
        const char* what;
        // A pointer to a member function lets one table drive all eight neighbour methods.
        Node* (Node::*neighbour)() const;
        int di, dj;
    } directions[] = {
        {"left", &Node::LeftNeighbor, 0, -1},
        {"right", &Node::RightNeighbor, 0, 1},
        {"top", &Node::TopNeighbor, -1, 0},
        {"bottom", &Node::BottomNeighbor, 1, 0},
        {"top left", &Node::TopLeftNeighbor, -1, -1},
        {"top right", &Node::TopRightNeighbor, -1, 1},
        {"bottom left", &Node::BottomLeftNeighbor, 1, -1},
        {"bottom right", &Node::BottomRightNeighbor, 1, 1},
    };
    // Every cell in every direction: the cell there, or nothing past the edge.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (const auto& d : directions) {
                const int ni = i + d.di, nj = j + d.dj;
                // The expected cell comes from plain index arithmetic, independent of the methods
                // tested: top left of (0, 0) is (-1, -1), hence null, while top left of (1, 1) is
                // (0, 0).
                Node* expected = ni >= 0 && ni < 3 && nj >= 0 && nj < 3 ? Cell(ni, nj) : nullptr;
                // The brackets around the member access are needed, because a call binds tighter
                // than ->*.
                EXPECT_EQ((Cell(i, j)->*d.neighbour)(), expected) << d.what << " of " << i << "," << j;
            }
}
