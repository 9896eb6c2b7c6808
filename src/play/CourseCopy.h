// What the level's screens show of its course, taken and put back with a copy of the board
// (board/BoardCopy.h): the top bar's score, moves, progress and stars, the target panel's
// amounts, which count the flights that landed, and every popup's own state (a cheer the copy
// plays on to its close), with its pictures' fades and presses and its animation.
#pragma once

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Color.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"
#include "ui/Popup.h"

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
    struct Dialog {
        Ref<Popup> popup;
        Popup::Shown shown;
        Ref<Animator> animator;
        Animator::Pose pose;
    };
    struct Faded {
        Ref<Image> image;
        Color color;
        bool raycastTarget;
        Image::Fade fade;
    };
    Ref<UITop> top_;
    Bar bar_{};
    std::vector<Dialog> dialogs_;
    std::vector<Faded> faded_;
    std::vector<Label> labels_;
    std::vector<Picture> pictures_;
};
