// The board controller of a level, on the scene object "Board": the grid of cells and every rule
// that changes it. One class; its methods live with the subsystem that owns them: construction and
// geometry in board/, taps, groups, the cascade, destruction and gravity in blast/, level flow,
// targets and score in play/, booster firing in boosters/. The cascade hands a settled board to the
// level flow through one place, `DecideEndOfMove` (docs/ARCHITECTURE.md, "The board's parts").
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "board/BoosterType.h"
#include "board/CountedNodes.h"
#include "board/GameState.h"
#include "model/Types.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SpriteRenderer.h"
#include "platform/Vec3.h"

class Cage;
class Item;
class Node;
class PopupOpener;
class SceneObject;
class UITarget;
class UITop;
class Waffle;

// What the board holds: everything a settled move depends on and a move changes, in one value, so
// a copy of a settled board (board/BoardCopy.h) takes it whole and no field can be missed. Its
// parts' own pieces, cells, cages and waffles are their components'; caches stay with the board.
struct BoardState {
    std::vector<Ref<Node>> nodes;  // row-major: the cell in row i, column j is entry i * column + j
    GAME_STATE state = GAME_STATE::PREPARING_LEVEL;
    bool lockSwap = false;  // a tap is being resolved; taps are refused
    int moveLeft = 0;
    int dropTime = 0;  // cascade step counter, the score multiplier
    int score = 0;
    int star = 0;
    int target1Left = 0;
    int target2Left = 0;
    int target3Left = 0;
    int target4Left = 0;
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
    std::vector<Ref<Item>> boosterItems;
    Ref<Item> ovenTouchItem;
    int destroyingItems = 0;  // shrink animations running
    int droppingItems = 0;    // falls running
    int flyingItems = 0;      // collected objects on their way to the target panel
    int matching = 0;         // cascade routines alive that have not passed their end of move
    bool generatingGingerbread = false;
    bool showingInspiringPopup = false;
    int skipGingerbreadCount = 0;
    std::vector<Ref<Item>> changingList;
    std::vector<Ref<Item>> sameColorList;  // queued for the colour clear
    Ref<Item> touchedItem;
    Ref<Item> swappedItem;
    Ref<SceneObject> target1;
    Ref<SceneObject> target2;
    Ref<SceneObject> target3;
    Ref<SceneObject> target4;
    Ref<::UITarget> UITarget;
    Ref<::UITop> UITop;
    Ref<PopupOpener> targetPopup;
    Ref<PopupOpener> completedPopup;
    Ref<PopupOpener> winPopup;
    Ref<PopupOpener> losePopup;
    Ref<PopupOpener> noMatchesPopup;
    Ref<PopupOpener> plus5MovesPopup;
    Ref<PopupOpener> amazingPopup;
    Ref<PopupOpener> excellentPopup;
    Ref<PopupOpener> greatPopup;
    int checkHintCall = 0;
    int showHintCall = 0;
    std::vector<Ref<Item>> hintItems;
    Vec3 firstNodePosition;

    // ---- Counts our own rules keep, for overlapping clears and for drivers that wait on a move ----
    // Overlapping colour clears: the state before the first of them, restored when the last ends.
    int colorClearsRunning = 0;
    GAME_STATE stateBeforeColorClears = GAME_STATE::PREPARING_LEVEL;
    // Whole-board clears in progress: no gravity pass and no end-of-move decision meanwhile.
    int wholeBoardClearsRunning = 0;
    // End-of-move decisions taken in WAITING_USER_SWAP, and the number of the latest one whose
    // routine has run to its end. A driver (tests, the simulator) knows a move has settled when a
    // decision taken after its tap has finished and nothing is destroying, dropping or flying.
    int decisionsTaken = 0;
    int lastFinishedDecision = 0;
    // Booster routines (a row or column walk, the oven's exchange) still on their way to the
    // cascade they start; drivers wait for them as for any other part of a move.
    int boosterRoutinesRunning = 0;

    // Recolourings of a dead board before two neighbouring pieces are made one colour by hand, so
    // a board that random colours can never pair does not keep the level waiting for ever.
    int recolouringsBeforeForging = 10;
    // Which popup ended the level, for drivers that play a level without looking at the screen.
    enum class Result { NONE, WON, LOST };
    Result resultShown = Result::NONE;
    // Where a level that cannot be loaded sends the player instead of crashing.
    std::string mapScene = "Map";
    // Where the idle chain stands (blast/Cascade.cpp), so a copy of a settled board can start it again
    // from there: its step (0: not waiting), when the wait ends, and what its cascade routine keeps.
    struct IdlePoint {
        int step = 0;
        double due = 0;
        size_t combines = 0;
        int decision = 0;
    };
    IdlePoint idlePoint;
    int idleChains = 0;  // idle chains under way
    // Where the routines that wait beside the idle chain stand, written down the same way: the hint
    // search waiting for the board to take taps, the hint's display, the cheering banner. Step 0:
    // not waiting.
    struct WaitPoint {
        int step = 0;
        double due = 0;
    };
    WaitPoint hintSearchPoint;
    WaitPoint hintShowPoint;
    struct BannerPoint : WaitPoint {
        Ref<PopupOpener> opener;
        int encouraging = 0;
    };
    BannerPoint bannerPoint;
    // Where a cascade routine still short of its end-of-move decision polls: its step (1 the
    // destruction, 2 the falls, 3 the flights; 0 when none is written down or the one that wrote it
    // has passed its polls), when its timed wait ends (0: it waits for the end of the frame), and
    // the groups it listed. Only the latest writer's, so it tells of the one cascade routine there
    // is when no other came after it.
    struct CascadePoint {
        int step = 0;
        double due = 0;
        size_t combines = 0;
    };
    CascadePoint cascadePoint;

protected:
    std::uint32_t shuffleState_ = 0;  // the colour order's own generator; 0 until first seeded
    std::string cannotPlay_;          // why the chosen level cannot be played; empty when it can
    int airborne_ = 0;                // flights past their first step: what slows a new flight down
    double lastRefusedTap_ = -1.0;
    int rows_ = 0;
    int columns_ = 0;
};

class itemGrid : public Component, public BoardState {
public:
    // A group: the pieces of one colour that touch across cell edges, in the order they were found.
    using Group = std::vector<Item*>;

    // ---- Construction and geometry (board/) ----
    void GenerateBoard();
    void GenerateTileLayer();
    void GenerateTileBorder();
    void GeneratebreakableLayer();
    void GenerateItemLayer();
    void GenerateCageLayer();
    void GenerateCollectibleBoxByColumn();
    void GenerateCollectibleBoxByNode();
    void MaskBoard();
    int NodeOrder(int i, int j) const;
    Node* GetNode(int row, int column) const {  // inline: every piece asks it eight times a frame
        if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
        const size_t order = static_cast<size_t>(row) * columns_ + column;
        return order < nodes.size() ? nodes[order].get() : nullptr;
    }
    Vec3 NodeLocalPosition(int i, int j);
    Vec3 CalculateFirstNodePosition() const;
    static constexpr float kNodeSize = 0.75f;  // the distance between neighbouring cells
    float NodeSize() const { return kNodeSize; }
    std::vector<Item*> GetListItems() const;  // one entry per cell, null where the cell has no piece
    Vec3 ColumnFirstItemPosition(int i, int j) const;
    // The board's size, read from the loaded level when the board is built.
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // ---- Input (blast/) ----
    void Update() override;  // the board input step

    // ---- Groups (blast/) ----
    std::vector<Group> GetMatches(FIND_DIRECTION direction, int matches);
    void SetColRowBreakerCombine(const Group& combine);
    void SetRainbowCombine(const Group& combine);
    // Scratch space of the group search, reused so a search allocates nothing but its result.
    CountedNodes& countedScratch() { return countedScratch_; }

    // ---- The cascade routine (blast/) ----
    void FindMatches();  // starts a cascade routine; its first step runs before this returns
    Routine DestroyMatches(CascadePoint from = {});  // the cascade routine itself; callers start it
    // A settled board with no cascade routine, or whose one cascade routine waits in the idle chain
    // where `idlePoint` says, or polls where `cascadePoint` says: a copy of it can start that
    // routine again (ResumeIdleChain), with the hint search, the hint's display and the banner
    // where their points say, and play on exactly as it would, however many moves.
    bool IdleChainResumable() const;
    void ResumeIdleChain();

    // ---- Areas and delayed clears (blast/) ----
    std::vector<Item*> ItemAround(Node* node) const;
    std::vector<Item*> XCrossItems(Node* node) const;
    std::vector<Item*> ColumnItems(int column) const;
    std::vector<Item*> RowItems(int row) const;
    void DoubleRainbowDestroy();
    Routine DestroyWholeBoard();
    void DestroySameColorList();
    Routine StartDestroySameColorList();

    // ---- Gravity and refill (blast/) ----
    void Drop();
    void SetDropTargets();
    void GenerateNewItems(bool IsDrop, Vec3 pos);
    void Move();
    void DropItems();
    std::vector<ITEM_TYPE> CheckGenerateCollectible() const;  // empty when none is needed
    bool CheckGenerateMarshmallow() const;
    int CollectibleOnBoard(int color) const;
    static ITEM_TYPE ColorToCollectible(int color);
    int MarshmallowOnBoard() const;

    // ---- Obstacles (blast/) ----
    void DestroyNeighborItems(Item* item);  // obstacles hit by a neighbour's destruction
    void DestroyMarshmallow(Item* item);
    void DestroyChocolate(Item* item);
    void DestroyRockCandy(Item* item);
    bool GenerateGingerbread();  // may turn a bottom piece into gingerbread
    bool IsGingerbreadTarget() const;
    std::vector<Item*> GingerbreadOnBoard() const;
    Item* GetUpperItem(Node* node) const;

    // ---- Hints and the dead board (blast/) ----
    void Hint();                            // starts the hint search
    void CheckHint();                       // starts the hint search, which also finds dead boards
    Routine ShowHint(WaitPoint from = {});  // from a copy: where `hintShowPoint` stood
    void HideHint();
    void OnCompleteShowHint(const std::map<std::string, Ref<Item>>& args);  // the entry "item"
    bool GetHintByRainbowItem();
    bool GetHintByBreaker();
    bool GetHintByColor();
    bool GetHintBySpecialItem();  // a lone breaker or colour cone: tapped, it goes off by itself
    void CheckHintNode(Node* node, int color, bool needMove);
    std::vector<int>& Shuffle(std::vector<int>& list);
    void NoMoveRegenerate();

    // ---- Level flow (play/) ----

    void Awake() override;  // picks the level: the test level when none was chosen
    void Start() override;  // copies moves and targets, builds the board, starts the target popup
    void TargetPopup();
    Routine StartTargetPopup();
    Routine Plus5MovesPopup();
    bool IsLevelCompleted() const;
    void SaveLevelInfo();                           // stars, statistics, unlock, star bonus
    void OpenWinPopup();                            // the win popup and its sound
    void OpenLosePopup();                           // the lose popup and its sound
    Routine PreWinAutoPlay();                       // the bonus play once targets are met with moves left, then the win
    std::vector<Item*> GetRandomItems(int number);  // up to `number` distinct plain pieces, at random
    std::vector<Item*> GetAllSpecialItems() const;  // breakers and colour cones, in cell order
    void ShowInspiringPopup();
    Routine InspiringPopup(Ref<PopupOpener> popupOpener, int encouraging, WaitPoint from = {});

    // ---- Targets (play/) ----
    void CollectItem(Item* item);  // a destroyed piece, counted against the targets
    void CollectWaffle(Waffle* waffle);
    void CollectCage(Cage* cage);
    bool CollectCollectible();  // at most one collectible standing at an exit
    Routine CollectItemAnim(Ref<SceneObject> item, int order);

    // ---- Score and the top bar (play/) ----
    void TopBarDecreaseMoves();  // UITop.DecreaseMoves without the ring effect
    void TopBarUpdateScore();    // a destruction completed: the bar, the count-up and score targets

    // ---- The level's answer to a settled board (play/) ----
    // The cascade's one way into the level's decisions. Once a move has settled it asks what follows:
    // another routine decides, the player plays on (the idle chain goes on), or the level has
    // decided: the bonus play, or the save and a result popup. A dead board that nothing could pair
    // comes here too, and the level ends as lost.
    enum class EndOfMove { AnotherRoutineDecides, KeepIdleChain, Decided };
    EndOfMove DecideEndOfMove();
    void EndOnDeadBoard();

    // ---- The tutorial, as the board asks it (blast/Seams.cpp) ----
    bool TutorialActive() const;  // a course is running: its steps, not the hint search
    void ShowTutorialStep();      // its next step
    // A step waiting for its tap takes only that one: on the cells it lights, with its booster.
    bool TutorialAllowsTap(const Item& piece) const;
    void TutorialTapTaken();
    void EndTutorialForResult();  // the level is decided: its step goes

    // ---- Boosters (boosters/) ----
    void DestroyBoosterItems(Item* item);  // a touch while a booster is armed
    void DestroySingleBooster(Item* item);
    void DestroyRowBooster(Item* item);  // start the booster's routine
    void DestroyColumnBooster(Item* item);
    void DestroyRainbowBooster(Item* item);
    void DestroyOvenBooster(Item* item);
    void BeginBooster();  // the begin boosters taken before the level

private:
    // The cascade routine's steps.
    // `resumeAt` takes a poll up from a copy: the end of its timed wait, or 0 for the end of the
    // frame it waited for; kFreshPoll starts it anew.
    static constexpr double kFreshPoll = -1;
    Routine Poll(int itemGrid::*counter, double resumeAt = kFreshPoll);
    Routine PollDestruction(double resumeAt = kFreshPoll);
    size_t StartCascade();
    Routine ContinueIdleChain(IdlePoint from);
    Routine EndCascade(size_t combines, int decision);
    Routine IdleChainFromCopy();
    bool ShouldEncourage(size_t combineCount) const;
    // The colour clear's shared state.
    void EnterColorClear();
    void LeaveColorClear();
    size_t NextToClear(size_t index) const;

    Item* PieceUnderPointer() const;

    // Boosters.
    Routine LineBoosterSteps(Ref<Item> touched, bool row);
    Routine RainbowBoosterSteps(Ref<Item> touched);
    Routine OvenBoosterSteps(Ref<Item> touched);

    // Obstacles and hints.
    int GingerbreadLeftToCollect() const;
    Routine CheckHintSteps(WaitPoint from = {});
    Routine RegenerateDeadBoard();
    bool ForgePair();
    void SlideBoard(float x);

    // Level flow and targets.
    Routine FlyStar(Ref<SceneObject> star, Vec3 from, Vec3 to);
    void LeaveUnplayable();
    bool CountInSlot(TARGET_TYPE kind, int colour, Vec3 from);
    Sprite FlightSprite(const std::string& path);
    std::map<std::string, Sprite> flightSprites_;  // a template's picture, read once per level

    Item* PieceUnderCursor() const;
    // Refused taps are answered at most this often, so a drumming finger gets no drum roll.
    static constexpr double kRefusedTapSpacing = 0.25;
    CountedNodes countedScratch_;
};
