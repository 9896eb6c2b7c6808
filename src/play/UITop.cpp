/*
 * Drives the top bar from values pushed in by its callers. Start copies the moves and the three
 * star thresholds from the level, so it must run before any update. Score and progress changes
 * then run as routines that spread over the shared duration, while the moves label changes at
 * once. The greeting flags remember which stars have been handled, so repeated score updates do
 * not start the same star again.
 */
#include "play/UITop.h"

#include <string>

#include "blast/BlastEffects.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
void Show(const Ref<Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

namespace {
constexpr size_t kTitleCharacters = 12;  // what the top bar and the ribbons hold on one line

// The file's name without ".json", cut to fit with an ellipsis; never inside a UTF-8 character.
std::string ShortName(std::string name) {
    // The size test leaves a name that is nothing but ".json" whole.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    size_t characters = 0, end = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted; the
    // loop stops on the first byte of the 13th character.
    for (; end < name.size(); ++end)
        if ((static_cast<unsigned char>(name[end]) & 0xC0) != 0x80 && ++characters > kTitleCharacters) break;
    if (end == name.size()) return name;
    size_t cut = end;  // the start of character kTitleCharacters + 1; keep one fewer for the ellipsis
    // For "abcdefghijklmn" end is 12 and cut becomes 11, giving "abcdefghijk" and the ellipsis: 12
    // characters in all.
    do --cut;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80);
    return name.substr(0, cut) + "\u2026";
}
}  // namespace

std::string LevelTitle(const StageLoader* level) {
    if (level && level->Stage == 0 && level->preloaded && !level->preloadedName.empty())
        return ShortName(level->preloadedName);
    return "Level " + std::to_string(level ? level->Stage : 0);
}

void UITop::Start() {
    const StageLoader* level = StageLoader::instance.get();
    const Configuration* config = Configuration::instance.get();
    if (levelText) levelText->text = LevelTitle(level);
    if (scoreText) scoreText->text = "0";
    moves = level ? level->moves : 0;
    // The bonus goes into the shown count only: 20 level moves and a plusMoves of 5 open at 25.
    if (config && config->beginFiveMoves) moves += config->plusMoves;
    Show(movesText, moves);
    if (level) {
        star1 = level->score_Star_1;
        star2 = level->score_Star_2;
        star3 = level->score_Star_3;
    }
    if (progess) progess->fillAmount = 0;
}

void UITop::UpdateScoreAmount(int score) { StartRoutine(StartUpdateScore(score)); }

Routine UITop::StartUpdateScore(int target) {
    float timer = 0;
    while (timer < duration) {
        Show(scoreText,
             static_cast<int>(Lerp(static_cast<float>(start), static_cast<float>(target), timer / duration)));
        co_await NextFrame();
        timer += world().deltaTime();
    }
    // The loop ends before the fraction reaches 1, so the exact target is written here, and it
    // becomes the starting point of the next count-up.
    start = target;
    Show(scoreText, target);
}

// Every mark the score has reached turns gold, the ones a single big tap jumps over too.
void UITop::UpdateProgressBar(int score) {
    // Each stretch between two thresholds fills its own share of the bar: with star1 1000 and
    // star2 2000, a score of 1500 gives 0.33 + 0.5 * 0.33 = 0.495. Equal thresholds cannot divide
    // by zero, because the branch between them is then never taken.
    const float s = static_cast<float>(score);
    if (score < star1)
        progress = s / static_cast<float>(star1) * progress1;
    else if (score < star2)
        progress = progress1 + (s - star1) / static_cast<float>(star2 - star1) * (progress2 - progress1);
    else if (score < star3)
        progress = progress2 + (s - star2) / static_cast<float>(star3 - star2) * (progress3 - progress2);
    else
        progress = progress3;
    // The members are references, so setting greeted below changes the flags of the bar itself and
    // not a copy.
    const struct {
        int threshold;
        bool& greeted;
        Ref<Image>& mark;
    } marks[] = {
        {star1, greeting1, progressStar1}, {star2, greeting2, progressStar2}, {star3, greeting3, progressStar3}};
    for (const auto& m : marks)
        if (score >= m.threshold && !m.greeted) {
            // Set before the routine starts, as the star turns gold only after a wait and another
            // score update may arrive meanwhile.
            m.greeted = true;
            StartRoutine(Star2Gold(m.mark));
        }
    StartRoutine(StartUpdateProgress(progress));
}

// Ends on the last frame before the time runs out, without writing the target itself.
Routine UITop::StartUpdateProgress(float target) {
    // Starting from the fill on screen, not from the last target, keeps the bar from jumping when
    // an update interrupts an earlier one.
    const float from = progess ? progess->fillAmount : 0.0f;
    float timer = 0;
    while (timer < duration) {
        if (progess) progess->fillAmount = Lerp(from, target, timer / duration);
        co_await NextFrame();
        timer += world().deltaTime();
    }
}

// The Ref is taken by value so that the routine holds its own across the wait; it is tested only
// afterwards.
Routine UITop::Star2Gold(Ref<Image> star) {
    co_await WaitSeconds(duration);
    const Sprite gold = BlastEffects::TemplateSprite(Configuration::ProgressGoldStar());
    if (star && !gold.empty()) star->sprite = gold;
}

void UITop::RingEffect() {
    if (movesText) BlastEffects::Spawn(Configuration::RingExplosion(), UiWorldPoint(movesText->gameObject));
}

void UITop::DecreaseMoves(bool effect) {
    // The ring comes before the check for zero, so it plays even when no move is left to take.
    if (effect) RingEffect();
    if (moves < 1) return;
    moves -= 1;
    Show(movesText, moves);
}

void UITop::Set5Moves(int given) {
    RingEffect();
    moves = given;
    Show(movesText, moves);
}
