// Interface pieces: the gold star, the picture behind a scene change and the tutorial steps.
#include "content/TemplateKit.h"
#include "model/Configuration.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"

using namespace kit;

namespace {

constexpr Color kInk{0.23f, 0.14f, 0.35f, 1};

// The star flies across the board in world space (a sprite) and fills the progress bar's star
// marks on the canvas (an image); both read their picture from here.
void GoldStar(SceneObject& o) {
    const Sprite sprite = Picture("star_gold", 0.6f, 0.6f);
    AddSprite(o, sprite, "On Top UI");
    auto* rt = o.AddComponent<RectTransform>();
    rt->width = rt->height = 80;
    o.AddComponent<Image>()->sprite = sprite;
}

// Covers the whole canvas while a scene changes.
void LoadingPicture(SceneObject& o) {
    o.AddComponent<RectTransform>()->stretch = true;
    auto* image = o.AddComponent<Image>();
    image->sprite = Picture("loading", 720, 1280);
    image->raycastTarget = true;  // nothing under it takes a press while the scene changes
}

// A step is a framed hint panel with its line of text; the tutorial controller places it.
Build HintPanel(const char* hint) {
    return [hint](SceneObject& o) {
        auto* rt = o.AddComponent<RectTransform>();
        rt->width = 600;
        rt->height = 220;
        auto* panel = o.AddComponent<Image>();
        panel->sprite = Picture("hint_panel", 600, 220);
        panel->raycastTarget = false;  // the board under it still takes taps
        auto* line = o.world()->CreateObject("Hint", &o);
        auto* lineRect = line->AddComponent<RectTransform>();
        lineRect->width = 540;
        lineRect->height = 160;
        auto* text = line->AddComponent<Text>();
        text->text = hint;
        text->fontSize = 34;
        text->color = kInk;
    };
}

const Entry kUi[] = {
    {&Configuration::StarGold, GoldStar},
    {&Configuration::LoadingImage, LoadingPicture},
    {&Configuration::Level1Step1, HintPanel("Tap two or more touching pieces of one colour")},
    {&Configuration::Level1Step2, HintPanel("Every tap costs one move. Keep an eye on the moves left")},
    {&Configuration::Level1Step3, HintPanel("Reach the targets before your moves run out")},
    {&Configuration::Level2Step1, HintPanel("A group of five leaves a column breaker")},
    {&Configuration::Level2Step2, HintPanel("Tap the column breaker to clear its whole column")},
    {&Configuration::Level2Step3, HintPanel("Bigger groups make stronger pieces. Look for them!")},
    {&Configuration::Level3Step1, HintPanel("A group of six leaves a bomb")},
    {&Configuration::Level3Step2, HintPanel("Tap the bomb to blast the pieces around it")},
    {&Configuration::Level3Step3, HintPanel("Seven or more leave an X breaker")},
    {&Configuration::Level3Step4, HintPanel("The X breaker clears both diagonals")},
    {&Configuration::Level3Step5, HintPanel("A blast that reaches another breaker sets it off too")},
    {&Configuration::Level4Step1, HintPanel("Marshmallows fall but never join a group. Clear pieces next to them")},
    {&Configuration::Level4Step2, HintPanel("Each cleared neighbour breaks a marshmallow")},
    {&Configuration::Level4Step3, HintPanel("Break every marshmallow to win")},
    {&Configuration::Level5Step1, HintPanel("Waffles lie under the pieces. Clear the piece on top to crack one")},
    {&Configuration::Level5Step2, HintPanel("Darker waffles have more layers and need more hits")},
    {&Configuration::Level6Step1, HintPanel("A caged piece can't move. Clear it in a group or a blast to open the cage")},
    {&Configuration::Level7Step1, HintPanel("Stuck? Boosters can help you out")},
    {&Configuration::Level7Step2, HintPanel("Pick the single breaker, then tap any piece to clear it")},
    {&Configuration::Level9Step1, HintPanel("Toy mines lose a layer with every hit. The dots show how many are left")},
    {&Configuration::Level10BeginStep1, HintPanel("Tick five extra moves before you start the level")},
    {&Configuration::Level12Step1, HintPanel("A new booster is ready for you")},
    {&Configuration::Level12Step2, HintPanel("Pick the row breaker, then tap a piece to clear its row")},
    {&Configuration::Level13Step1, HintPanel("Bring the toys down into the toy boxes")},
    {&Configuration::Level13Step2, HintPanel("Clear the pieces under a toy to let it fall")},
    {&Configuration::Level15Step1, HintPanel("Here comes another booster")},
    {&Configuration::Level15Step2, HintPanel("Pick the column breaker, then tap a piece to clear its column")},
    {&Configuration::Level16Step1, HintPanel("Lego boxes crack when pieces of the same colour next to them are cleared")},
    {&Configuration::Level18Step1, HintPanel("Meet the rainbow booster")},
    {&Configuration::Level18Step2, HintPanel("Pick the rainbow, then tap a piece to clear all of its colour")},
    {&Configuration::Level20BeginStep1, HintPanel("Tick the colour cone to start with one on the board")},
    {&Configuration::Level23BeginStep1, HintPanel("Tick the bomb to start with one on the board")},
    {&Configuration::Level25Step1, HintPanel("One more booster to try")},
    {&Configuration::Level25Step2, HintPanel("Pick the oven, then tap two pieces to swap them")},
    {&Configuration::Level31Step1, HintPanel("Rocket toys join groups of their own colour")},
    {&Configuration::Level61Step1, HintPanel("Tap a colour cone to clear every piece of one colour")},
    {&Configuration::Level76Step1, HintPanel("Set breakers off side by side for a giant blast")},
};

}  // namespace

void RegisterUiTemplates() { Register(kUi); }
