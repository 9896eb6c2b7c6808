/*
 * Checks the finished clips one at a time: effects are short, audible and distinct, the music is
 * long and loops smoothly, and the sound cache returns what was stored. The order of
 * Sounds::Names() ties the tests together, with the effects first and the music last, so loops
 * that stop one short cover the effects alone. The cache test works on one file in the test's data
 * folder, and its steps build on each other: write, read back, damage, shorten, then write a
 * smaller set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "AudioFixture.h"
#include "audio/SFXManager.h"

namespace {
// Root mean square as a share of full scale: a steady 3277 gives about 0.1, and the 0.02 limit
// used below is about 655 sample steps. An empty clip gives 0 instead of a division by zero.
double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (auto v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size())) / 32767.0;
}

class SoundClipsTest : public AudioFixture {};

TEST_F(SoundClipsTest, EveryEffectIsItsOwnAudibleSoundUnderItsFieldName) {
    SceneObject* obj = world.Instantiate("Prefabs/Audio/SFXManager");
    ASSERT_TRUE(obj);
    auto* sfx = obj->GetComponent<SFXManager>();
    ASSERT_TRUE(sfx && sfx->efxSource);
    const auto& names = Sounds::Names();
    ASSERT_EQ(names.size(), 40u);  // thirty-nine effects and the music

    // Holds whole sample lists, so two identical effects collapse into one entry and the final
    // size falls short of 39. A difference of a single sample is enough to count as distinct.
    std::set<std::vector<std::int16_t>> distinct;
    // Stops before the last name, the music, which would break the 2.5 s limit.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        const AudioClip* clip = Sounds::Clip(names[i]);
        ASSERT_TRUE(clip) << names[i];
        ASSERT_TRUE(clip->ready()) << names[i];
        EXPECT_EQ(clip->name, names[i]);
        EXPECT_GT(clip->length(), 0.03) << names[i];
        EXPECT_LT(clip->length(), 2.5) << names[i] << " is an effect, not a tune";
        EXPECT_GT(Rms(clip->Unpacked()), 0.02) << names[i] << " is too quiet";
        distinct.insert(clip->Unpacked());
    }
    EXPECT_EQ(distinct.size(), names.size() - 1) << "two effects sound the same";

    // The manager holds exactly these clips: the name of each field is the name of its clip.
    const AudioClip* const fields[] = {
        sfx->tap,
        sfx->tapBck,
        sfx->itemCrush,
        sfx->bomb,
        sfx->bombExplode,
        sfx->colRowBreaker,
        sfx->colRowBreakerExplode,
        sfx->rainbow,
        sfx->rainbowExplode,
        sfx->drop,
        sfx->coinPay,
        sfx->coinAdd,
        sfx->UIPopupLevelSkipped,
        sfx->waffleExplode,
        sfx->collectTarget,
        sfx->cageExplode,
        sfx->gingerbreadExplode,
        sfx->gingerbread,
        sfx->marshmallowExplode,
        sfx->collectibleExplode,
        sfx->chocolateExplode,
        sfx->rockCandyExplode,
        sfx->amazing,
        sfx->exellent,
        sfx->great,
        sfx->star1,
        sfx->star2,
        sfx->star3,
        sfx->Click,
        sfx->Target,
        sfx->completed,
        sfx->Win,
        sfx->Lose,
        sfx->NoMatch,
        sfx->singleBooster,
        sfx->rowBooster,
        sfx->columnBooster,
        sfx->rainbowBooster,
        sfx->ovenBooster,
    };
    // The table and the names are walked by one index, so their lengths must agree first. A new
    // effect needs its field in the table at the position its name has in Names().
    ASSERT_EQ(std::size(fields), names.size() - 1);
    // Compares pointers: the field must hold the very clip that Sounds hands out, not one with
    // equal samples.
    for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i], Sounds::Clip(names[i])) << names[i];
}

TEST_F(SoundClipsTest, TheMusicIsLongAndLoopsWithoutASeam) {
    const AudioClip* music = Sounds::Clip(Sounds::kMusic);
    ASSERT_TRUE(music && music->ready());
    EXPECT_GE(music->length(), 60.0);  // two tunes, so a level rarely hears one twice
    const auto s = music->Unpacked();
    // Held packed, at well under the room its samples would take plainly.
    ASSERT_TRUE(music->packed());
    // A plain sample takes two bytes, so the packed music must average less than one byte per
    // sample.
    EXPECT_LT(music->bytes(), s.size() * sizeof(std::int16_t) / 2);
    EXPECT_GT(Rms(s), 0.02);  // under the moves, but there
    // Across the seam the wave moves no more than it does anywhere inside the track.
    int steepest = 0;
    // The subtraction is done in int, so even a jump from -32768 to 32767 is measured without
    // overflow.
    for (size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
    // When the track loops, the first sample follows the last, making this one more step of the
    // wave. With a front of 100 and a back of -300 the step is 400, fine if the steepest step
    // inside is 900.
    EXPECT_LE(std::abs(s.front() - s.back()), steepest);
}

TEST_F(SoundClipsTest, TheCacheGivesBackWhatWasWrittenAndRefusesADamagedFile) {
    const std::string path = Files::PersistentDataPath() + "/sounds.cache";
    std::vector<SoundPcm> all;
    // Collected in the order of Names(), and the comparison after reading expects that order back
    // as well as the samples.
    for (const std::string& name : Sounds::Names()) all.push_back({name, Sounds::Clip(name)->Unpacked()});
    ASSERT_TRUE(Sounds::WriteCache(path, all));
    auto back = Sounds::ReadCache(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ((*back)[i].name, all[i].name);
        EXPECT_EQ((*back)[i].samples, all[i].samples);
    }

    const auto size = std::filesystem::file_size(path);
    {
        // Opening for both reading and writing keeps the existing content, so one byte in the
        // middle is overwritten and the size stays the same. The block closes the stream, which
        // puts the byte in the file before it is read again.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size / 2));
        f.put('\x5a');
    }
    EXPECT_FALSE(Sounds::ReadCache(path)) << "a flipped byte";
    std::filesystem::resize_file(path, size - 10);
    EXPECT_FALSE(Sounds::ReadCache(path)) << "a torn file";
    // Drops the music and writes the file anew, so it is whole and well formed this time; the
    // refusal has to come from its 39 sounds not matching the 40 expected.
    all.pop_back();
    ASSERT_TRUE(Sounds::WriteCache(path, all));
    EXPECT_FALSE(Sounds::ReadCache(path)) << "a file of another set of sounds";
}
}  // namespace
