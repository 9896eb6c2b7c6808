// The win popup: the stars one by one with a burst and a sound each, the score, the coins the
// stars paid, the life the level cost given back, and the button back to the map, which then
// opens the next level's start popup by itself.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Image;
class Text;

class UIWinPopup : public Component {
public:
    Ref<Text> levelText;
    Ref<Text> scoreText;
    Ref<Text> bonusText;
    Ref<Image> doll;
    Ref<Image> star1, star2, star3;
    Ref<Text> buttonText;  // its parent is the button row, shown at the end

    int star = 0;  // read from the board when the popup opens
    int score = 0;

    void Start() override;
    Routine ShowStars();
    void MapAutoPopup();
    // The button's way out: the next level's popup, and the interstitial after the result.
    void LeaveToMap();

private:
    void Burst(const Ref<Image>& on);
    void ShowButtonRow(bool shown);
};
