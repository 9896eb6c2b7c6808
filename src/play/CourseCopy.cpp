/*
 * The constructor reads the live widgets into records that pair a Ref with the values it showed,
 * and PutBack writes those values into the same objects. Nothing is created or destroyed on the
 * way back: a record whose object has gone is skipped. PutBack is const and leaves the records as
 * they are.
 */
#include "play/CourseCopy.h"

#include "board/itemGrid.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "play/UITarget.h"
#include "play/UITop.h"

CourseCopy::CourseCopy(const itemGrid& board) : top_(board.UITop) {
    auto label = [&](const Ref<Text>& text) {
        if (text) labels_.push_back({text, text->text});
    };
    auto picture = [&](const Ref<Image>& image) {
        if (image) pictures_.push_back({image, image->fillAmount, image->sprite});
    };
    if (const UITop* top = top_.get()) {
        bar_ = {top->progress, top->start, top->moves, top->greeting1, top->greeting2, top->greeting3};
        for (const Ref<Text>* text : {&top->scoreText, &top->movesText}) label(*text);
        for (const Ref<Image>* image : {&top->progess, &top->progressStar1, &top->progressStar2, &top->progressStar3})
            picture(*image);
    }
    if (const UITarget* panel = board.UITarget.get())
        for (const Ref<Text>* text :
             {&panel->target1Amount, &panel->target2Amount, &panel->target3Amount, &panel->target4Amount})
            label(*text);
    // Popups are gathered from the world's roots, not through the board, so those open elsewhere
    // in the scene are copied too. With no current world the list stays empty.
    std::vector<Popup*> popups;
    if (const World* world = World::Current())
        for (const auto& root : world->roots()) root->GetComponentsInChildren(popups);
    for (Popup* popup : popups) {
        auto* animator = popup->gameObject->GetComponent<Animator>();
        // A popup without an animator gets an empty Ref and a default pose, which PutBack passes
        // over.
        dialogs_.push_back({popup, popup->shown(), animator, animator ? animator->pose() : Animator::Pose{}});
        std::vector<Image*> images;
        popup->gameObject->GetComponentsInChildren(images);
        // The dimmer behind a popup is reached through m_background and joins the same list, so
        // its colour and fade return with the popup's own pictures.
        if (popup->m_background)
            if (auto* dim = popup->m_background->GetComponent<Image>()) images.push_back(dim);
        for (Image* image : images) faded_.push_back({image, image->color, image->raycastTarget, image->fade()});
    }
}

void CourseCopy::PutBack() const {
    // The bar's numbers and its labels are separate state: with moves at 12 and the text reading
    // "12", both must be written, or the bar would count on from a number it does not show.
    if (UITop* top = top_.get()) {
        top->progress = bar_.progress;
        top->start = bar_.start;
        top->moves = bar_.moves;
        top->greeting1 = bar_.greeting1;
        top->greeting2 = bar_.greeting2;
        top->greeting3 = bar_.greeting3;
    }
    for (const Label& l : labels_)
        if (l.text) l.text->text = l.shown;
    for (const Picture& p : pictures_)
        if (p.image) {
            p.image->fillAmount = p.fillAmount;
            p.image->sprite = p.sprite;
        }
    for (const Dialog& d : dialogs_) {
        if (d.popup) d.popup->SetShown(d.shown);
        if (d.animator) d.animator->SetPose(d.pose);
    }
    for (const Faded& f : faded_)
        if (f.image) {
            f.image->color = f.color;
            f.image->raycastTarget = f.raycastTarget;
            f.image->SetFade(f.fade);
        }
}
