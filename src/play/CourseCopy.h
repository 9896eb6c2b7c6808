// What the level's screens show of its course, taken and put back with a copy of the board
// (board/BoardCopy.h): the top bar's score, moves, progress and stars, and the target panel's
// amounts, which count the flights that landed.
#pragma once

#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"

class Image;
class Text;
class UITop;
class itemGrid;

class CourseCopy {
public:
    explicit CourseCopy(const itemGrid& board);
    void PutBack() const;

private:
    struct Label {
        Ref<Text> text;
        std::string shown;
    };
    struct Picture {
        Ref<Image> image;
        float fillAmount;
        Sprite sprite;
    };
    struct Bar {
        float progress;
        int start, moves;
        bool greeting1, greeting2, greeting3;
    };
    Ref<UITop> top_;
    Bar bar_{};
    std::vector<Label> labels_;
    std::vector<Picture> pictures_;
};
