// The level's top bar: the level number, the score counting up, the moves left, and a progress
// bar whose three star marks turn gold as the score passes the level's thresholds.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class Image;
class StageLoader;
class Text;

// The level's name on screen: "Level N", or for a level file that stands for no number the file's
// name without ".json", shortened with an ellipsis to fit one line.
std::string LevelTitle(const StageLoader* level);

class UITop : public Component {
public:
    Ref<Text> levelText;
    Ref<Text> scoreText;
    Ref<Text> movesText;  // its place on screen also anchors the ring effect
    Ref<Image> progess;   // filled: its fill amount is the progress
    Ref<Image> doll;      // decoration
    Ref<Image> progressStar1;
    Ref<Image> progressStar2;
    Ref<Image> progressStar3;
    float progress = 0;
    float progress1 = 0.33f;
    float progress2 = 0.66f;
    float progress3 = 1.0f;
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
    bool greeting1 = false;
    bool greeting2 = false;
    bool greeting3 = false;
    float duration = 0.5f;  // seconds of every count-up, bar animation and star change
    int start = 0;          // where the next count-up starts
    int moves = 0;          // the moves shown, counted apart from the board's

    void Start() override;  // the set-up, once every object of the scene exists
    void UpdateScoreAmount(int score);
    void UpdateProgressBar(int score);
    void DecreaseMoves(bool effect);
    void Set5Moves();
    Routine StartUpdateScore(int target);
    Routine StartUpdateProgress(float progress);
    Routine Star2Gold(Ref<Image> star);

private:
    void RingEffect();
};
