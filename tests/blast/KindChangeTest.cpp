// Pieces that change kind in place, as the begin boosters, the reshuffle and the bonus play use.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/BoardFixture.h"

namespace {
using T = ITEM_TYPE;

// A missing renderer fails the test without ending it, so the empty string returned here lets the
// caller carry on instead of reading through null.
std::string PictureOf(const Item& piece) {
    const auto* sprite = piece.gameObject->GetComponent<SpriteRenderer>();
    EXPECT_NE(sprite, nullptr);
    return sprite ? sprite->sprite.path : std::string();
}
}  // namespace

class BlastKindChange : public BoardFixture {
protected:
    // The picture the template at `path` gives its pieces.
    std::string PictureOfTemplate(const std::string& path) {
        // Each call adds one more object to the world. It is switched off at once but not removed.
        SceneObject* clone = world.Instantiate(path);
        clone->SetActive(false);
        const std::string picture = PictureOf(*clone->GetComponent<Item>());
        // Two empty paths would compare equal, so a template without a picture has to fail here.
        EXPECT_FALSE(picture.empty());
        return picture;
    }
};

TEST_F(BlastKindChange, APlainPieceBecomesTheBombOfItsColourAndLooksLikeOne) {
    Load(LevelBuilder("O blue_row Y"));
    PieceAt(0, 0)->ChangeToBombBreaker();
    EXPECT_EQ(KindAt(0, 0), T::ORANGEBOX_BOMB);
    EXPECT_EQ(PieceAt(0, 0)->color, 3);
    EXPECT_EQ(PictureOf(*PieceAt(0, 0)), PictureOfTemplate(Configuration::Item3Bomb()));
    PieceAt(0, 1)->ChangeToBombBreaker();
    EXPECT_EQ(KindAt(0, 1), T::BlueBox_ROW) << "only plain pieces change";
}

TEST_F(BlastKindChange, AnyPieceBecomesTheColourlessCone) {
    Load(LevelBuilder("toymine_2 G Y"));
    // A toy mine converts too, whereas ChangeToBombBreaker leaves a row breaker as it is.
    PieceAt(0, 0)->ChangeToRainbow();
    EXPECT_EQ(KindAt(0, 0), T::ITEM_COLORCONE);
    EXPECT_EQ(PieceAt(0, 0)->color, 0);
    EXPECT_EQ(PictureOf(*PieceAt(0, 0)), PictureOfTemplate(Configuration::ItemColorCone()));
}

TEST_F(BlastKindChange, ARecolouredPieceTakesThePlainKindButNotTheColour) {
    Load(LevelBuilder("G Y"));
    // The green piece turns into REDBOX but still carries colour 2, so kind and colour disagree
    // until the caller sets the colour.
    PieceAt(0, 0)->ChangeSpriteAndType(5);
    EXPECT_EQ(KindAt(0, 0), T::REDBOX);
    EXPECT_EQ(PieceAt(0, 0)->color, 2) << "callers set the colour";
    EXPECT_EQ(PictureOf(*PieceAt(0, 0)), PictureOfTemplate(Configuration::Item5()));
    // With 7 the yellow piece keeps its kind.
    PieceAt(0, 1)->ChangeSpriteAndType(7);
    EXPECT_EQ(KindAt(0, 1), T::YELLOWBOX);
}

TEST_F(BlastKindChange, ARandomNextTypeIsALineBreakerOfThePiecesColour) {
    Load(LevelBuilder("P purple_bomb Y"));
    std::set<T> seen;
    // If both directions are equally likely, 32 draws miss one of them about once in two billion
    // runs.
    for (int draw = 0; draw < 32; ++draw) {
        PieceAt(0, 0)->SetRandomNextType();
        seen.insert(PieceAt(0, 0)->next);
        PieceAt(0, 1)->SetRandomNextType();
        EXPECT_EQ(PieceAt(0, 1)->next, T::NONE) << "a breaker gets none";
    }
    // Comparing whole sets demands that both directions turned up and that nothing else did.
    EXPECT_EQ(seen, (std::set<T>{T::PURPLEBOX_COLUMN, T::PURPLEBOX_ROW}));
}
