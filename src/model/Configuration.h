// The process-wide settings every screen reads: tuning values, a little shared live state
// (lives, begin-booster choices), the save and preference key names, and every resource path.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

// Every template and effect the game loads by name, as (accessor, path). Callers never spell a
// path; they ask the accessor generated from this list.
// clang-format off
#define TAPFALL_RESOURCE_PATHS(X) \
    /* board and level scaffolding */ \
    X(NodePrefab, "Prefabs/Play/Node") \
    X(LightTilePrefab, "Prefabs/Play/TileLayer/LightTile") \
    X(DarkTilePrefab, "Prefabs/Play/TileLayer/DarkTile") \
    X(NoneTilePrefab, "Prefabs/Play/TileLayer/NoneTile") \
    X(TileBorderTop, "Prefabs/Play/TileLayer/TopBorder/") \
    X(TileBorderBottom, "Prefabs/Play/TileLayer/BottomBorder/") \
    X(TileBorderLeft, "Prefabs/Play/TileLayer/LeftBorder/") \
    X(TileBorderRight, "Prefabs/Play/TileLayer/RightBorder/") \
    X(Mask, "Prefabs/Play/Mask") \
    X(CollectibleBox, "Prefabs/Collectable Items/toy_box") \
    /* pieces by colour: plain, bomb, column, row and X breaker */ \
    X(Item1, "Prefabs/items/bluebox") \
    X(Item1Bomb, "Prefabs/items/blue_bomb") \
    X(Item1Column, "Prefabs/items/blue_column") \
    X(Item1Row, "Prefabs/items/blue_row") \
    X(Item1Cross, "Prefabs/items/blue_cross") \
    X(Item2, "Prefabs/items/greenbox") \
    X(Item2Bomb, "Prefabs/items/green_bomb") \
    X(Item2Column, "Prefabs/items/green_column") \
    X(Item2Row, "Prefabs/items/green_row") \
    X(Item2Cross, "Prefabs/items/green_cross") \
    X(Item3, "Prefabs/items/orangebox") \
    X(Item3Bomb, "Prefabs/items/orange_bomb") \
    X(Item3Column, "Prefabs/items/orange_column") \
    X(Item3Row, "Prefabs/items/orange_row") \
    X(Item3Cross, "Prefabs/items/orange_cross") \
    X(Item4, "Prefabs/items/purplebox") \
    X(Item4Bomb, "Prefabs/items/purple_bomb") \
    X(Item4Column, "Prefabs/items/purple_column") \
    X(Item4Row, "Prefabs/items/purple_row") \
    X(Item4Cross, "Prefabs/items/purple_cross") \
    X(Item5, "Prefabs/items/redbox") \
    X(Item5Bomb, "Prefabs/items/red_bomb") \
    X(Item5Column, "Prefabs/items/red_column") \
    X(Item5Row, "Prefabs/items/red_row") \
    X(Item5Cross, "Prefabs/items/red_cross") \
    X(Item6, "Prefabs/items/yellowbox") \
    X(Item6Bomb, "Prefabs/items/yellow_bomb") \
    X(Item6Column, "Prefabs/items/yellow_column") \
    X(Item6Row, "Prefabs/items/yellow_row") \
    X(Item6Cross, "Prefabs/items/yellow_cross") \
    X(ItemColorCone, "Prefabs/items/colorcone") \
    /* obstacles, collectables and target icons */ \
    X(Breakable, "Prefabs/Collectable Items/breakable") \
    X(Rocket1, "Prefabs/Collectable Items/rocket_1") \
    X(Rocket2, "Prefabs/Collectable Items/rocket_2") \
    X(Rocket3, "Prefabs/Collectable Items/rocket_3") \
    X(Rocket4, "Prefabs/Collectable Items/rocket_4") \
    X(Rocket5, "Prefabs/Collectable Items/rocket_5") \
    X(Rocket6, "Prefabs/Collectable Items/rocket_6") \
    X(RocketGeneric, "Prefabs/Collectable Items/rocket_generic") \
    X(ToyMine1, "Prefabs/Collectable Items/toymine_1") \
    X(ToyMine2, "Prefabs/Collectable Items/toymine_2") \
    X(ToyMine3, "Prefabs/Collectable Items/toymine_3") \
    X(ToyMine4, "Prefabs/Collectable Items/toymine_4") \
    X(ToyMine5, "Prefabs/Collectable Items/toymine_5") \
    X(ToyMine6, "Prefabs/Collectable Items/toymine_6") \
    X(LegoBox1, "Prefabs/Collectable Items/lego_box_1") \
    X(LegoBox2, "Prefabs/Collectable Items/lego_box_2") \
    X(LegoBox3, "Prefabs/Collectable Items/lego_box_3") \
    X(LegoBox4, "Prefabs/Collectable Items/lego_box_4") \
    X(LegoBox5, "Prefabs/Collectable Items/lego_box_5") \
    X(LegoBox6, "Prefabs/Collectable Items/lego_box_6") \
    X(LegoBoxGeneric, "Prefabs/Collectable Items/lego_box_generic") \
    X(Collectible1, "Prefabs/Collectable Items/toy_1") \
    X(Collectible2, "Prefabs/Collectable Items/toy_2") \
    X(Collectible3, "Prefabs/Collectable Items/toy_3") \
    X(Collectible4, "Prefabs/Collectable Items/toy_4") \
    X(Collectible5, "Prefabs/Collectable Items/toy_5") \
    X(Collectible6, "Prefabs/Collectable Items/toy_6") \
    X(Collectible7, "Prefabs/Collectable Items/toy_7") \
    X(Collectible8, "Prefabs/Collectable Items/toy_8") \
    X(Collectible9, "Prefabs/Collectable Items/toy_9") \
    X(Collectible10, "Prefabs/Collectable Items/toy_10") \
    X(Collectible11, "Prefabs/Collectable Items/toy_11") \
    X(Collectible12, "Prefabs/Collectable Items/toy_12") \
    X(Collectible13, "Prefabs/Collectable Items/toy_13") \
    X(Collectible14, "Prefabs/Collectable Items/toy_14") \
    X(Collectible15, "Prefabs/Collectable Items/toy_15") \
    X(Collectible16, "Prefabs/Collectable Items/toy_16") \
    X(Collectible17, "Prefabs/Collectable Items/toy_17") \
    X(Collectible18, "Prefabs/Collectable Items/toy_18") \
    X(Collectible19, "Prefabs/Collectable Items/toy_19") \
    X(Collectible20, "Prefabs/Collectable Items/toy_20") \
    X(Waffle1, "Prefabs/Collectable Items/waffle_1") \
    X(Waffle2, "Prefabs/Collectable Items/waffle_2") \
    X(Waffle3, "Prefabs/Collectable Items/waffle_3") \
    X(Lock1, "Prefabs/Collectable Items/Locked") \
    X(ColumnRowBreaker, "Prefabs/Collectable Items/column_row_breaker") \
    X(GenericBombBreaker, "Prefabs/Collectable Items/generic_bomb") \
    X(GenericXBreaker, "Prefabs/Collectable Items/generic_cross") \
    /* effects by colour */ \
    X(BlueBoxExplosion, "Effects/Bluebox Explosion") \
    X(BreakerExplosion1, "Effects/Blue Bomb Explosion") \
    X(ColRowBreaker1, "Effects/Blue Striped") \
    X(ColumnBreakerAnimation1, "Stripes/StripeAnim1") \
    X(BigColumnBreakerAnimation1, "Stripes/BigStripeAnim1") \
    X(GreenBoxExplosion, "Effects/Greenbox Explosion") \
    X(BreakerExplosion2, "Effects/Green Bomb Explosion") \
    X(ColRowBreaker2, "Effects/Green Striped") \
    X(ColumnBreakerAnimation2, "Stripes/StripeAnim2") \
    X(BigColumnBreakerAnimation2, "Stripes/BigStripeAnim2") \
    X(OrangeCookieExplosion, "Effects/Orangebox Explosion") \
    X(BreakerExplosion3, "Effects/Orange Bomb Explosion") \
    X(ColRowBreaker3, "Effects/Orange Striped") \
    X(ColumnBreakerAnimation3, "Stripes/StripeAnim3") \
    X(BigColumnBreakerAnimation3, "Stripes/BigStripeAnim3") \
    X(PurpleCookieExplosion, "Effects/Purplebox Explosion") \
    X(BreakerExplosion4, "Effects/Purple Bomb Explosion") \
    X(ColRowBreaker4, "Effects/Purple Striped") \
    X(ColumnBreakerAnimation4, "Stripes/StripeAnim4") \
    X(BigColumnBreakerAnimation4, "Stripes/BigStripeAnim4") \
    X(RedCookieExplosion, "Effects/Redbox Explosion") \
    X(BreakerExplosion5, "Effects/Red Bomb Explosion") \
    X(ColRowBreaker5, "Effects/Red Striped") \
    X(ColumnBreakerAnimation5, "Stripes/StripeAnim5") \
    X(BigColumnBreakerAnimation5, "Stripes/BigStripeAnim5") \
    X(YellowCookieExplosion, "Effects/Yellowbox Explosion") \
    X(BreakerExplosion6, "Effects/Yellow Bomb Explosion") \
    X(ColRowBreaker6, "Effects/Yellow Striped") \
    X(ColumnBreakerAnimation6, "Stripes/StripeAnim6") \
    X(BigColumnBreakerAnimation6, "Stripes/BigStripeAnim6") \
    /* other effects and interface pieces */ \
    X(RainbowExplosion, "Effects/GlowStars") \
    X(RingExplosion, "Effects/Moves Ring") \
    X(BreakableExplosion, "Effects/breakable Explosion") \
    X(MineExplosion, "Effects/toymine Explosion") \
    X(BoosterActive, "Effects/Booster Active") \
    X(StarExplode, "Effects/StarExplode") \
    X(StarGold, "Prefabs/Play/UI/StarGold") \
    X(ProgressGoldStar, "Prefabs/Play/UI/StarGold") \
    X(LoadingImage, "Prefabs/Map/Loading Image") \
    /* tutorial steps */ \
    X(Level1Step1, "Prefabs/Play/Help/Level1Step1") \
    X(Level1Step2, "Prefabs/Play/Help/Level1Step2") \
    X(Level1Step3, "Prefabs/Play/Help/Level1Step3") \
    X(Level2Step1, "Prefabs/Play/Help/Level2Step1") \
    X(Level2Step2, "Prefabs/Play/Help/Level2Step2") \
    X(Level2Step3, "Prefabs/Play/Help/Level2Step3") \
    X(Level3Step1, "Prefabs/Play/Help/Level3Step1") \
    X(Level3Step2, "Prefabs/Play/Help/Level3Step2") \
    X(Level3Step3, "Prefabs/Play/Help/Level3Step3") \
    X(Level3Step4, "Prefabs/Play/Help/Level3Step4") \
    X(Level3Step5, "Prefabs/Play/Help/Level3Step5") \
    X(Level4Step1, "Prefabs/Play/Help/Level4Step1") \
    X(Level4Step2, "Prefabs/Play/Help/Level4Step2") \
    X(Level4Step3, "Prefabs/Play/Help/Level4Step3") \
    X(Level5Step1, "Prefabs/Play/Help/Level5Step1") \
    X(Level5Step2, "Prefabs/Play/Help/Level5Step2") \
    X(Level6Step1, "Prefabs/Play/Help/Level6Step1") \
    X(Level7Step1, "Prefabs/Play/Help/Level7Step1") \
    X(Level7Step2, "Prefabs/Play/Help/Level7Step2") \
    X(Level9Step1, "Prefabs/Play/Help/Level9Step1") \
    X(Level10BeginStep1, "Prefabs/Play/Help/Level10BeginStep1") \
    X(Level12Step1, "Prefabs/Play/Help/Level12Step1") \
    X(Level12Step2, "Prefabs/Play/Help/Level12Step2") \
    X(Level13Step1, "Prefabs/Play/Help/Level13Step1") \
    X(Level13Step2, "Prefabs/Play/Help/Level13Step2") \
    X(Level15Step1, "Prefabs/Play/Help/Level15Step1") \
    X(Level15Step2, "Prefabs/Play/Help/Level15Step2") \
    X(Level16Step1, "Prefabs/Play/Help/Level16Step1") \
    X(Level18Step1, "Prefabs/Play/Help/Level18Step1") \
    X(Level18Step2, "Prefabs/Play/Help/Level18Step2") \
    X(Level20BeginStep1, "Prefabs/Play/Help/Level20BeginStep1") \
    X(Level23BeginStep1, "Prefabs/Play/Help/Level23BeginStep1") \
    X(Level25Step1, "Prefabs/Play/Help/Level25Step1") \
    X(Level25Step2, "Prefabs/Play/Help/Level25Step2") \
    X(Level31Step1, "Prefabs/Play/Help/Level31Step1") \
    X(Level61Step1, "Prefabs/Play/Help/Level61Step1") \
    X(Level76Step1, "Prefabs/Play/Help/Level76Step1")
// clang-format on

class Configuration : public Component {
public:
    // Tuning; the scene that creates the object sets these (content/Tuning.h has ours).
    float swapTime = 0;
    // The numbers in this tuning group start at zero, apart from plusMoves, so a field the
    // creating scene leaves out reads as zero instead of an undefined value. The fields are public
    // and plain, so an assignment is not range checked.
    float destroyTime = 0;
    float dropTime = 0;  // seconds per cell of fall
    float hintDelay = 0;
    int scoreItem = 0;
    int finishedScoreItem = 0;
    // The star bonuses are separate fields, not an array, so code that picks one by star count has
    // to name each case.
    int bonus1Star = 0;
    int bonus2Star = 0;
    int bonus3Star = 0;
    int package1Amount = 0;
    int package2Amount = 0;
    // Each begin booster is spread over several members: for five moves they are this level,
    // beginFiveMovesCost1 and 2, the beginFiveMoves flag and the begin_five_moves key. Rainbow and
    // bomb breaker repeat the pattern, so a new begin booster needs the whole set.
    int beginFiveMovesLevel = 0;
    int beginRainbowLevel = 0;
    int beginBombBreakerLevel = 0;
    int beginFiveMovesCost1 = 0;
    int beginFiveMovesCost2 = 0;
    int beginRainbowCost1 = 0;
    int beginRainbowCost2 = 0;
    int beginBombBreakerCost1 = 0;
    int beginBombBreakerCost2 = 0;
    int keepPlayingCost = 0;
    int skipLevelCost = 0;
    // Single, row, column, rainbow and oven breakers each have two costs here and one save-file
    // key further down, matched only by name. Keep both sets in step when a breaker is added or
    // removed.
    int singleBreakerCost1 = 0;
    int singleBreakerCost2 = 0;
    int rowBreakerCost1 = 0;
    int rowBreakerCost2 = 0;
    int columnBreakerCost1 = 0;
    int columnBreakerCost2 = 0;
    int rainbowBreakerCost1 = 0;
    int rainbowBreakerCost2 = 0;
    int ovenBreakerCost1 = 0;
    int ovenBreakerCost2 = 0;
    // The one number in this group that does not start at zero: five holds when the creating scene
    // does not set it.
    int plusMoves = 5;
    bool showHint = false;
    // Floats hold most decimal prices only approximately: 0.99 is not stored exactly, so do not
    // test these for equality or add them up as exact money. No currency is attached here.
    float product1Price = 0;
    float product2Price = 0;
    float product3Price = 0;
    float product4Price = 0;
    float product5Price = 0;
    // Price and coin amount of a product are tied only by the number in their names: the third
    // product is product3Price with product3Coin. Reordering one list without the other would
    // mismatch them.
    int product1Coin = 0;
    int product2Coin = 0;
    int product3Coin = 0;
    int product4Coin = 0;
    int product5Coin = 0;

    // Live state shared across screens.
    int autoPopup = 0;  // level whose start popup the map opens by itself; 0 for none
    // These flags sit on the shared object and not on a screen's own, so a choice made on one
    // screen can be read on the next. They keep whatever was last written, so a choice stays on
    // until some code sets it back.
    bool beginFiveMoves = false;
    bool beginRainbow = false;
    bool beginBombBreaker = false;
    bool touchIsSwallowed = false;  // a tutorial popup's button is held: the board ignores touches

    // An ordinary member with a default, not a constant like maxItems, so it can differ between
    // copies; read it through instance to get the value that rules.
    int maxLevel = 200;
    int encouragingPopup = 0;

    // Lives: the live counter and clock, then their tuning.
    int life = 0;
    // The clock is a float while the recovery period below is three integers, so comparing them
    // means first combining hours, minutes and seconds into one number in the clock's unit.
    float timer = 0;
    // Held as text and empty until something fills it, so a reader has to deal with the empty
    // string before parsing a date.
    std::string exitDateTime;
    int maxLife = 0;
    // Hour, minute and second are parts of one duration: 0, 30 and 0 stand for 1800 seconds. All
    // three at zero leave no waiting time.
    int lifeRecoveryHour = 0;
    int lifeRecoveryMinute = 0;
    int lifeRecoverySecond = 0;
    int recoveryCostPerLife = 0;
    // The lives state is read from the preference store once per run: after that the values here
    // are the newer ones (a life spent or won since is not in the store until the next save).
    bool lifeLoaded = false;

    // Has to agree with kFamilyCount in model/Item.cpp and with the Item1 to Item6 path groups
    // above. A seventh colour needs more than a new number here: a family row, enum values, piece
    // paths and effect paths have to follow.
    static inline const int maxItems = 6;  // piece colours

    // Save-file keys.
    static inline const std::string game_data = "items.dat";
    // The text on the right is the key in the saved data, not the C++ name. Renaming the member
    // leaves existing saves readable, but after changing the string a value stored under the old
    // key is no longer found.
    static inline const std::string opened_level = "opened_level";
    static inline const std::string level_statistics = "level_statistics";
    static inline const std::string level_star = "level_star";
    static inline const std::string level_score = "level_score";
    static inline const std::string level_number = "level_number";
    // Being inline, these strings are defined in the header itself: the source files that include
    // it share one object per key, and Configuration.cpp needs no separate definition.
    static inline const std::string player_coin = "player_coin";
    static inline const std::string single_breaker = "single_breaker";
    static inline const std::string row_breaker = "row_breaker";
    static inline const std::string column_breaker = "column_breaker";
    static inline const std::string rainbow_breaker = "rainbow_breaker";
    static inline const std::string oven_breaker = "oven_breaker";
    // Do not confuse the begin keys with the bool members of similar name: these name entries in
    // the save file, while beginFiveMoves and its fellows hold the choices in memory.
    static inline const std::string begin_five_moves = "begin_five_moves";
    static inline const std::string begin_rainbow = "begin_rainbow";
    static inline const std::string begin_bomb_breaker = "begin_bomb_breaker";
    // Preference-store keys of the lives state.
    static inline const std::string exit_date_time = "string_exit_date_time";
    // This key and the next belong to the preference store, not the save file. The member is
    // stringLife but the stored key is string_life, so looking in the preferences for the member
    // name finds nothing.
    static inline const std::string stringLife = "string_life";
    static inline const std::string stringTimer = "string_timer";

    // The first object created; never cleared, so its values rule for the whole run.
    static inline Ref<Configuration> instance;

    // Passes this object to ClaimSingleInstance and ignores the answer, since nothing else is set
    // up here. A later scene's copy has its own field values, so shared settings must be read
    // through instance and not from whichever copy is at hand.
    void Awake() override;
    // Lives across pauses and restarts (progress/LifeInfo.cpp).
    void SaveLifeInfo();
    // Reading the store again on a later screen would bring back lives spent since the last save,
    // so a new caller must respect lifeLoaded.
    void LoadLifeInfo();
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

// Turns each list entry into a declaration: the Mask entry becomes static std::string Mask(). The
// path is unused in this expansion; Configuration.cpp expands the same list for the bodies and the
// table, so one added line supplies all three.
#define TAPFALL_DECLARE_RESOURCE_PATH(name, path) static std::string name();
    // Entry names become member functions, so they must be unique in the class, while paths may
    // repeat: StarGold and ProgressGoldStar return the same one. The four TileBorder paths end in
    // a slash and are only the start of a path, so the caller has to append the rest.
    TAPFALL_RESOURCE_PATHS(TAPFALL_DECLARE_RESOURCE_PATH)
#undef TAPFALL_DECLARE_RESOURCE_PATH

    // (accessor name, path) for every accessor above, in declaration order.
    static std::vector<std::pair<std::string, std::string>> AllResourcePaths();
};
