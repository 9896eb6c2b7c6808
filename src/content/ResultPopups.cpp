// The two popups a level ends with: the win, revealing its stars, and the lose, with its four
// ways on.
#include <array>
#include <string>

#include "blast/BlastEffects.h"
#include "board/TargetKind.h"
#include "board/itemGrid.h"
#include "content/Content.h"
#include "content/SceneKit.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "play/UILosePopup.h"
#include "play/UIWinPopup.h"
#include "ui/AnimatedButton.h"
#include "ui/BackKey.h"
#include "ui/SceneTransition.h"

using namespace kit;

namespace {
using kit::Rect;  // the builder, not the rectangle type of the same name

// Both paths are the keys RegisterResultPopups registers the builders under, so whatever
// instantiates a popup has to use the same string.
const char* const kWinPopup = "Prefabs/Popups/WinPopup";
const char* const kLosePopup = "Prefabs/Popups/LosePopup";
const char* const kMapScene = "Map";

std::string Svg(const char* name) { return std::string("sprites/") + name + ".svg"; }

// Only attaches the transition to the popup's root and sets where it leads. Nothing moves until
// PerformTransition is called: by the Continue handler in the win popup, or through the toMap
// field in the lose popup.
SceneTransition* ToMap(SceneObject& root) {
    auto* toMap = root.AddComponent<SceneTransition>();
    toMap->scene = kMapScene;
    return toMap;
}

// Builds the whole tree with start texts such as "Score: 0" and hands the parts that change to
// UIWinPopup through its fields. A label or star left unassigned here would be out of that
// component's reach.
void BuildWinPopup(SceneObject& root) {
    World& world = *root.world();
    PopupCard(root, 600, 640);
    auto* popup = root.AddComponent<UIWinPopup>();
    popup->levelText = PopupRibbon(world, &root, "Level", {0, 290, 0});
    Label(world, &root, "Cheer", "Well done!", {0, 190, 0}, 520, 80, 60, kPink, 5);

    auto* stars = Rect(world, &root, "Stars", {0, 75, 0}, 420, 150);
    // Pointers to members let the loop fill star1, star2 and star3 by index; their order here is
    // the left-to-right order on the card.
    const std::array<Ref<Image> UIWinPopup::*, 3> gold = {&UIWinPopup::star1, &UIWinPopup::star2, &UIWinPopup::star3};
    for (int k = 0; k < 3; ++k) {
        const bool middle = k == 1;
        const float size = middle ? 136.0f : 112.0f;
        // The slots form a shallow arc: k = 0 sits at x -135 turned by 12, k = 1 at x 0 raised by
        // 18 and larger, k = 2 at x 135 turned by -12.
        auto* slot = Rect(world, stars, "StarSlot" + std::to_string(k + 1),
                          {(k - 1) * 135.0f, middle ? 18.0f : 0.0f, 0}, size, size);
        slot->localRotation.z = (k - 1) * -12.0f;
        Paint(slot, kWhite, Svg("star_empty"));
        // The gold star is a child of its slot at offset zero and of the same size, so it covers
        // the empty star and shares its tilt.
        popup->*gold[k] =
            Paint(Rect(world, slot, "Star" + std::to_string(k + 1), {0, 0, 0}, size, size), kWhite, Svg("star_gold"));
    }
    auto* doll = Rect(world, &root, "Doll", {-230, -150, 0}, 110, 110);
    doll->localRotation.z = 12;
    popup->doll = Paint(doll, kWhite, Svg("toy_12"));

    popup->scoreText = Label(world, &root, "ScoreText", "Score: 0", {0, -55, 0}, 520, 60, 44, kInk);
    auto* bonus = Rect(world, &root, "Bonus", {20, -130, 0}, 240, 70);
    Paint(Rect(world, bonus, "Coin", {-60, 0, 0}, 64, 64), kWhite, Svg("coin"));
    popup->bonusText = Label(world, bonus, "BonusText", "0", {30, 0, 0}, 120, 60, 44, kOrange, 3);

    auto* row = Rect(world, &root, "ButtonRow", {0, -240, 0}, 320, 120);
    auto* close = ToyButton(world, row, "CloseButton", "Continue", {0, 0, 0}, 320, 112, kGreen, 48);
    close->gameObject->AddComponent<BackButton>();
    // ToyButton names its text child "Label"; the result is used unchecked, so the two names have
    // to stay in step.
    popup->buttonText = close->gameObject->FindChild("Label")->GetComponent<Text>();
    // The handler keeps these references and tests each one when pressed, so a missing object
    // skips only its own step.
    Ref<UIWinPopup> p = popup;
    Ref<SceneTransition> toMap = ToMap(root);
    Ref<AnimatedButton> self = close;
    close->m_OnClick.push_back(ClickSound);
    close->m_OnClick.push_back([p, toMap, self] {
        if (self) self->interactable = false;  // one scene change per press
        if (p) p->LeaveToMap();
        if (toMap) toMap->PerformTransition();
    });
}

// Takes the click as a pointer to a UILosePopup method, so all four ways on share one guarded
// handler. The height is fixed at 104, which leaves a gap of 16 in the column's pitch of 120.
AnimatedButton* Offer(World& world, SceneObject* parent, const std::string& name, const std::string& text, Vec3 pos,
                      float w, Color face, void (UILosePopup::*click)(), const Ref<UILosePopup>& popup) {
    auto* button = ToyButton(world, parent, name, text, pos, w, 104, face, 40);
    button->m_OnClick.push_back([popup, click] {
        if (popup) (popup.get()->*click)();
    });
    return button;
}

// Why the level was lost: every target with a tick where it was met and what was still missing
// where it was not; the score goal as points reached over points needed.
void TargetStates(World& world, SceneObject* parent, const itemGrid& board, Vec3 pos) {
    auto* row = Rect(world, parent, "Targets", pos, 520, 150);
    // LineLayout sets each goal's x, so the goals are created at zero. The pitch equals a goal's
    // width: three goals stand at -170, 0 and 170 and fill 510 of the row's 520.
    row->AddComponent<LineLayout>()->pitch = 170;
    for (const TargetSlot& slot : TargetSlots(board)) {
        const TargetKind* look = FindTargetKind(slot.type);
        const bool score = slot.type == TARGET_TYPE::SCORE;
        // Slots that ask for nothing are skipped, as are kinds with no known look. The score needs
        // no look, because it keeps the gold star painted below.
        if (slot.amount <= 0 || (!score && !look)) continue;
        const bool met = slot.left <= 0;
        auto* goal = Rect(world, row, met ? "TargetMet" : "TargetMissed", {0, 0, 0}, 170, 150);
        auto* icon = Rect(world, goal, "Icon", {0, 22, 0}, 84, 84);
        // The star is the fallback picture, replaced only when the kind has a look and its sprite
        // is not empty.
        Image* picture = Paint(icon, kWhite, Svg("star_gold"));
        if (look) {
            const Sprite sprite = BlastEffects::TemplateSprite(look->PicturePath(slot.colour));
            if (!sprite.empty()) picture->sprite = sprite;
        }
        if (!met) picture->color = Tint(kStone, 0.3f);  // greyed: this is what fell short
        // A score of 800 with 1000 needed reads "800/1000", while another target with three
        // missing reads "3 left".
        const std::string state = score ? std::to_string(board.score) + "/" + std::to_string(slot.amount)
                                        : std::to_string(slot.left) + " left";
        Label(world, goal, "State", state, {0, -42, 0}, 170, 40, score ? 26 : 30, met ? kGreen : kRed, 0);
        Paint(Rect(world, goal, met ? "Tick" : "Cross", {34, 52, 0}, 44, 44), kWhite,
              Svg(met ? "tick" : "cross_badge"));
    }
}

// The board is read once, while building, so the popup has to be instantiated while the lost board
// is still in the scene. Without a board it still builds, titled "Out of moves" and with no goals
// row.
void BuildLosePopup(SceneObject& root) {
    World& world = *root.world();
    PopupCard(root, 600, 740);
    auto* popup = root.AddComponent<UILosePopup>();
    popup->toMap = ToMap(root);
    Ref<UILosePopup> p = popup;
    // With moves left the level was lost on a board where nothing can ever be tapped.
    SceneObject* boardObject = Find("Board");
    const itemGrid* board = boardObject ? boardObject->GetComponent<itemGrid>() : nullptr;
    PopupRibbon(world, &root, board && board->moveLeft > 0 ? "No more matches" : "Out of moves", {0, 330, 0}, 1.05f);
    if (board) TargetStates(world, &root, *board, {0, 190, 0});

    auto* purse = Rect(world, &root, "Purse", {0, 95, 0}, 260, 70);
    // Paint turns preserveAspect on for every sprite; it is switched off here so the pill fills
    // the whole 260 by 70.
    Paint(purse, kWhite, Svg("hud_pill"))->preserveAspect = false;
    Paint(Rect(world, purse, "Coin", {-95, 0, 0}, 62, 62), kWhite, Svg("coin"));
    popup->coinText = Label(world, purse, "CoinText", "0", {20, 0, 0}, 180, 56, 38, kWhite, 3);

    auto* offers = Rect(world, &root, "Offers", {0, -130, 0}, 460, 360);
    auto* stack = offers->AddComponent<LineLayout>();
    // Three shown rows stand at y 120, 0 and -120; with one hidden, the other two move to 60 and
    // -60.
    stack->column = true;
    stack->pitch = 120;
    auto* keep = Offer(world, offers, "KeepButton", "", {0, 0, 0}, 460, kOrange, &UILosePopup::KeepButtonClick, p);
    Paint(Rect(world, keep->gameObject, "Video", {-160, 5, 0}, 70, 70), kWhite, Svg("video"));
    keep->gameObject->FindChild("Label")->GetComponent<Text>()->text = "Keep playing";
    keep->gameObject->FindChild("Label")->localPosition.x = 40;
    // The field takes the whole object rather than the button component, so hiding it removes the
    // row and LineLayout closes the gap.
    popup->keepButton = keep->gameObject;

    auto* skip = Offer(world, offers, "SkipButton", "", {0, 0, 0}, 460, kViolet, &UILosePopup::SkipButtonClick, p);
    Text* skipLabel = skip->gameObject->FindChild("Label")->GetComponent<Text>();
    skipLabel->text = "Skip level";
    // The word moves left to make room for the coin at 110 and the price at 175.
    skipLabel->gameObject->localPosition.x = -60;
    Paint(Rect(world, skip->gameObject, "Coin", {110, 5, 0}, 56, 56), kWhite, Svg("coin"));
    popup->skipCost = Label(world, skip->gameObject, "SkipCost", "0", {175, 5, 0}, 90, 60, 40, kWhite, 3);

    // Exit and Replay share one row of the column: 220 wide at -120 and 120, they leave 20 between
    // them and fill the 460.
    auto* ways = Rect(world, offers, "Ways", {0, 0, 0}, 460, 104);
    Offer(world, ways, "ExitButton", "Exit", {-120, 0, 0}, 220, kRed, &UILosePopup::ExitButtonClick, p)
        ->gameObject->AddComponent<BackButton>();
    Offer(world, ways, "ReplayButton", "Replay", {120, 0, 0}, 220, kGreen, &UILosePopup::ReplayButtonClick, p);
}
}  // namespace

// Stores the builders only. Each runs when its template is instantiated, which is what lets the
// lose popup see the board as it stands then.
void RegisterResultPopups() {
    Resources::RegisterTemplate(kWinPopup, BuildWinPopup);
    Resources::RegisterTemplate(kLosePopup, BuildLosePopup);
}
