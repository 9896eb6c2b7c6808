// The one player of sound effects: every screen asks it for an effect by event name. Effects a
// single move can trigger dozens of times (crushes, explosions, falls) play at most once per `delay`.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

// Each event method ties one clip to one of two paths. Those that pass a flag go through
// PlayGuarded, which drops repeats; the others call PlaySingleSound directly, so two calls in one
// frame both reach the source. Both paths read the effects switch at the moment of the request, so
// switching it on later does not bring back a request made while it was off.
class SFXManager : public Component {
public:
    // Awake passes this to ClaimSingleInstance before it touches the source.
    static inline Ref<SFXManager> instance;

    // A source assigned before Awake is kept; otherwise Awake takes the one on the same object.
    // While it is empty, requests play nothing, but guards are still set and released.
    Ref<AudioSource> efxSource;

    // The clips are plain pointers that this class never deletes, so whoever sets them keeps
    // ownership. A field's value is read when its event method is called, so a clip can be
    // replaced between requests.
    const AudioClip* tap = nullptr;
    const AudioClip* tapBck = nullptr;
    const AudioClip* itemCrush = nullptr;
    const AudioClip* bomb = nullptr;
    const AudioClip* bombExplode = nullptr;
    const AudioClip* colRowBreaker = nullptr;
    const AudioClip* colRowBreakerExplode = nullptr;
    const AudioClip* rainbow = nullptr;
    const AudioClip* rainbowExplode = nullptr;
    const AudioClip* drop = nullptr;
    const AudioClip* coinPay = nullptr;
    const AudioClip* coinAdd = nullptr;
    const AudioClip* UIPopupLevelSkipped = nullptr;
    const AudioClip* waffleExplode = nullptr;
    const AudioClip* collectTarget = nullptr;
    const AudioClip* cageExplode = nullptr;
    const AudioClip* gingerbreadExplode = nullptr;
    const AudioClip* gingerbread = nullptr;
    const AudioClip* marshmallowExplode = nullptr;
    const AudioClip* collectibleExplode = nullptr;
    const AudioClip* chocolateExplode = nullptr;
    const AudioClip* rockCandyExplode = nullptr;
    const AudioClip* amazing = nullptr;
    const AudioClip* exellent = nullptr;
    const AudioClip* great = nullptr;
    const AudioClip* star1 = nullptr;
    const AudioClip* star2 = nullptr;
    const AudioClip* star3 = nullptr;
    const AudioClip* Click = nullptr;
    const AudioClip* Target = nullptr;
    const AudioClip* completed = nullptr;
    const AudioClip* Win = nullptr;
    const AudioClip* Lose = nullptr;
    const AudioClip* NoMatch = nullptr;
    const AudioClip* singleBooster = nullptr;
    const AudioClip* rowBooster = nullptr;
    const AudioClip* columnBooster = nullptr;
    const AudioClip* rainbowBooster = nullptr;
    const AudioClip* ovenBooster = nullptr;

    // One flag per guarded event, so a bomb never holds back a rainbow. A set flag means the event
    // was requested less than about `delay` seconds ago, not that its clip is still sounding: a
    // clip longer than that can overlap itself.
    bool playingCookieCrush = false;
    bool playingBomb = false;
    bool playingBombExplode = false;
    bool playingColRowBreaker = false;
    bool playingColRowBreakerExplode = false;
    bool playingRainbow = false;
    bool playingRainbowExplode = false;
    bool playingDrop = false;
    bool playingWaffleExplode = false;
    bool playingCageExplode = false;
    bool playingMarshmallowExplode = false;
    bool playingChocolateExplode = false;
    bool playingRockCandyExplode = false;

    // Seconds a guard stays set, read when its release routine makes its wait; a change leaves
    // waits already begun as they are. At 0.3, twenty crushes in one frame give one sound, a
    // request 0.1 s later is dropped, and one 0.4 s later can play.
    float delay = 0.3f;

    void Awake() override;

    // Plays over whatever plays already, when the effects switch is on.
    void PlaySingleSound(const AudioClip* clip);

    // Guarded: a request while the flag is set is dropped, not queued.
    void CookieCrushAudio() { PlayGuarded(&SFXManager::playingCookieCrush, itemCrush); }
    // The bomb and its explosion have separate flags, so one right after the other is still heard;
    // the breaker and rainbow pairs work the same way.
    void BombBreakerAudio() { PlayGuarded(&SFXManager::playingBomb, bomb); }
    void BombExplodeAudio() { PlayGuarded(&SFXManager::playingBombExplode, bombExplode); }
    void ColRowBreakerAudio() { PlayGuarded(&SFXManager::playingColRowBreaker, colRowBreaker); }
    void ColRowBreakerExplodeAudio() { PlayGuarded(&SFXManager::playingColRowBreakerExplode, colRowBreakerExplode); }
    void RainbowAudio() { PlayGuarded(&SFXManager::playingRainbow, rainbow); }
    void RainbowExplodeAudio() { PlayGuarded(&SFXManager::playingRainbowExplode, rainbowExplode); }
    void DropAudio() { PlayGuarded(&SFXManager::playingDrop, drop); }
    void WaffleExplodeAudio() { PlayGuarded(&SFXManager::playingWaffleExplode, waffleExplode); }
    void CageExplodeAudio() { PlayGuarded(&SFXManager::playingCageExplode, cageExplode); }
    void MarshmallowExplodeAudio() { PlayGuarded(&SFXManager::playingMarshmallowExplode, marshmallowExplode); }
    void ChocolateExplodeAudio() { PlayGuarded(&SFXManager::playingChocolateExplode, chocolateExplode); }
    void RockCandyExplodeAudio() { PlayGuarded(&SFXManager::playingRockCandyExplode, rockCandyExplode); }

    // From here on nothing is guarded: a caller that repeats one of these quickly gets overlapping
    // plays.
    void SwapAudio() { PlaySingleSound(tap); }
    void SwapBackAudio() { PlaySingleSound(tapBck); }
    void CollectTargetAudio() { PlaySingleSound(collectTarget); }
    void GingerbreadAudio() { PlaySingleSound(gingerbread); }
    void GingerbreadExplodeAudio() { PlaySingleSound(gingerbreadExplode); }
    void CollectibleExplodeAudio() { PlaySingleSound(collectibleExplode); }
    void PopupTargetAudio() { PlaySingleSound(Target); }
    void PopupCompletedAudio() { PlaySingleSound(completed); }
    void PopupWinAudio() { PlaySingleSound(Win); }
    void PopupLoseAudio() { PlaySingleSound(Lose); }
    void PopupNoMatchesAudio() { PlaySingleSound(NoMatch); }
    void PopupLevelSkippedAudio() { PlaySingleSound(UIPopupLevelSkipped); }
    void CoinAddAudio() { PlaySingleSound(coinAdd); }
    void CoinPayAudio() { PlaySingleSound(coinPay); }
    void ButtonClickAudio() { PlaySingleSound(Click); }
    void SingleBoosterAudio() { PlaySingleSound(singleBooster); }
    void RowBoosterAudio() { PlaySingleSound(rowBooster); }
    void ColumnBoosterAudio() { PlaySingleSound(columnBooster); }
    void RainbowBoosterAudio() { PlaySingleSound(rainbowBooster); }
    void OvenBoosterAudio() { PlaySingleSound(ovenBooster); }
    void amazingAudio() { PlaySingleSound(amazing); }
    void exellentAudio() { PlaySingleSound(exellent); }
    void greatAudio() { PlaySingleSound(great); }
    void Star1Audio() { PlaySingleSound(star1); }
    void Star2Audio() { PlaySingleSound(star2); }
    void Star3Audio() { PlaySingleSound(star3); }

private:
    using Guard = bool SFXManager::*;
    // The flag comes as a pointer to member, so one function and one routine serve every guarded
    // event. A new guarded event needs a flag of its own, as sharing one would make two events
    // silence each other.
    void PlayGuarded(Guard flag, const AudioClip* clip);
    // Clears the flag after the wait; nothing else in this class does, so an event stays silent
    // until its routine has finished.
    Routine ReleaseGuard(Guard flag);
};
