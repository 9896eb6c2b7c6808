// Taps that clear nothing or come too early are answered: the piece shakes and a soft sound plays.
// Neither changes what the rules decide.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/Sounds.h"
#include "platform/Audio.h"
#include "platform/headless/RecordingAudio.h"
#include "support/BoardFixture.h"

namespace {
class TapFeedback : public BoardFixture {
protected:
    void SetUp() override {
        RegisterContent();
        Sounds::WaitForAll();
        auto recorder = std::make_unique<RecordingAudio>();
        audio = recorder.get();
        Audio::InstallDevice(std::move(recorder));
    }
    // The largest turn the piece shows over the next frames.
    float LargestTurn(const Ref<Item>& piece, int frames) {
        float most = 0;
        for (int k = 0; k < frames; ++k) {
            world.RunFrames(1);
            if (piece) most = std::max(most, std::abs(piece->gameObject->localRotation.z));
        }
        return most;
    }
    RecordingAudio* audio = nullptr;
};
}  // namespace

TEST_F(TapFeedback, ALoneTappedPieceShakesAndSoundsSoftlyAndStillCostsItsMove) {
    // No two neighbours share a colour here, so the tap finds no group.
    Play(LevelBuilder("R G B / G B R / B R G"));
    const Ref<Item> lone = PieceAt(0, 0);
    const int moves = board().moveLeft;
    input.Tap(ScreenPoint(0, 0));
    EXPECT_GT(LargestTurn(lone, 12), 2.0f) << "the piece did not shake";
    EXPECT_EQ(audio->Count("tapBck"), 1);
    EXPECT_EQ(board().moveLeft, moves - 1);
    world.RunFor(1.0);
    ASSERT_TRUE(lone);
    EXPECT_NEAR(lone->gameObject->localRotation.z, 0.0f, 1e-3f) << "it settles back upright";
}

TEST_F(TapFeedback, ATapWhileAMoveIsFallingIsRefusedAudiblyOnceAndSpendsNothing) {
    Play(LevelBuilder("R R B / G B G / B G B"));
    input.Tap(ScreenPoint(0, 0));
    world.RunFrames(3);
    ASSERT_TRUE(board().lockSwap) << "the move is still under way";
    const int moves = board().moveLeft;
    // Both counts are read after the first tap has been taken, so any later change comes from the
    // refused taps.
    const int before = audio->Count("tapBck");
    // This piece stands in column 2, while the cleared pair empties only columns 0 and 1, so it
    // does not fall.
    const Ref<Item> pressed = PieceAt(2, 2);
    input.Tap(ScreenPoint(2, 2));
    input.Tap(ScreenPoint(2, 2));  // a second tap at once is not answered twice
    // The frames run here also give the board time to handle both taps before the sounds are
    // counted.
    EXPECT_GT(LargestTurn(pressed, 8), 2.0f);
    EXPECT_EQ(audio->Count("tapBck"), before + 1);
    EXPECT_EQ(board().moveLeft, moves);
}

TEST_F(TapFeedback, AGroupTapHasNoRefusalSound) {
    Play(LevelBuilder("R R B / G B G / B G B"));
    ASSERT_TRUE(Tap(0, 0));
    EXPECT_EQ(audio->Count("tapBck"), 0);
}
