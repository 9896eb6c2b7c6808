// Everything a test can change that outlives its World: the singletons' instances, the level
// tutorial switch, the title's asked-for flag, the clock, the shared random generator, the log's listener, the
// installed ad, billing and audio services, the file gate, the listener volumes, the gallery's page, the asset and data
// folders. A ProcessState takes them all aside and starts from the state main() leaves them in (a fresh, empty data
// folder of its own, the generator on seed 1, nothing installed), as if the test ran in a process of its own; when it
// goes, it puts back what it found. TestMain holds one around every test, so no test can change what a later one sees,
// in whatever order they run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "audio/BackgroundMusic.h"
#include "audio/SFXManager.h"
#include "board/BoardTutorial.h"
#include "boosters/Booster.h"
#include "content/Content.h"
#include "level/StageLoader.h"
#include "map/MenuController.h"
#include "model/Configuration.h"
#include "monetisation/AdSetting.h"
#include "monetisation/INAPP.h"
#include "platform/Advertising.h"
#include "platform/Audio.h"
#include "platform/Billing.h"
#include "platform/Camera.h"
#include "platform/DateTime.h"
#include "platform/EventSystem.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/ParticlePool.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "progress/CoreData.h"
#include "tutorial/Help.h"
#include "ui/Transition.h"

// A variable set to `now` for a scope, and back to what it held when the scope ends.
template <class T>
class Swapped {
public:
    Swapped(T& slot, T now) : slot_(slot), was_(std::exchange(slot, std::move(now))) {}
    ~Swapped() { slot_ = std::move(was_); }
    Swapped(const Swapped&) = delete;
    Swapped& operator=(const Swapped&) = delete;

private:
    T& slot_;
    T was_;
};

class ProcessState {
public:
    // The seed main() starts the generator on.
    static constexpr std::uint64_t kSeed = 1;

    ProcessState()
        : random_(Random::SaveState()),
          fixedNow_(DateTime::SetNowForTests(std::nullopt)),
          nowSource_(DateTime::SetNowSource({})),
          listener_(Log::SetListener({})),
          level_(Log::GetLevel()),
          gate_(Files::SetChangeGate({})),
          flush_(Files::SetFlushToDisk(true)),
          cacheDir_(Files::SetCacheDir(Files::CacheDir())),
          ads_(Ads::Install(nullptr)),
          network_(Ads::InstallNetwork(nullptr)),
          billing_(Billing::Install(nullptr)),
          audio_(Audio::InstallDevice(nullptr)),
          dataDir_(Files::PersistentDataPath()),
          assetRoot_(Resources::AssetRoot()),
          galleryPage_(SetGalleryPage(0)) {
        Random::InitState(kSeed);
        static int counter = 0;
        ownDataDir_ = (std::filesystem::temp_directory_path() /
                       ("tapfall-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                          .string();
        std::error_code ec;
        std::filesystem::remove_all(ownDataDir_, ec);
        Files::SetDataDir(ownDataDir_);
        Prefs::Reload();
    }

    ~ProcessState() {
        // Services first: a device or store of the test may still write to the folder or the log.
        Audio::InstallDevice(std::move(audio_));
        Billing::Install(std::move(billing_));
        Ads::InstallNetwork(std::move(network_));
        Ads::Install(std::move(ads_));
        SetGalleryPage(galleryPage_);
        Resources::SetAssetRoot(assetRoot_);
        Files::SetDataDir(dataDir_);
        Prefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(ownDataDir_, ec);
        Files::SetCacheDir(cacheDir_);
        Files::SetFlushToDisk(flush_);
        Files::SetChangeGate(std::move(gate_));
        Log::SetLevel(level_);
        Log::SetListener(std::move(listener_));
        DateTime::SetNowSource(std::move(nowSource_));
        DateTime::SetNowForTests(fixedNow_);
        Random::RestoreState(random_);
    }

    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

private:
    std::string random_;
    std::optional<DateTime::TimePoint> fixedNow_;
    DateTime::NowSource nowSource_;
    Log::Listener listener_;
    Log::Level level_;
    Files::ChangeGate gate_;
    bool flush_;
    std::string cacheDir_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<InterstitialNetwork> network_;
    std::unique_ptr<BillingService> billing_;
    std::unique_ptr<AudioDevice> audio_;
    std::string dataDir_, assetRoot_, ownDataDir_;
    int galleryPage_;

    Swapped<bool> help_{Help::enabled, true};
    Swapped<bool> titleAsked_{MenuController::titleAsked, false};
    Swapped<float> volume_{AudioListener::volume, 1.0f}, musicVolume_{AudioListener::musicVolume, 1.0f},
        effectsVolume_{AudioListener::effectsVolume, 1.0f}, shownShare_{ParticleBurst::shownShare, 1.0f};
    // Every component that names itself the one of its kind; a new one belongs here.
    Swapped<Ref<Configuration>> configuration_{Configuration::instance, {}};
    Swapped<Ref<StageLoader>> loader_{StageLoader::instance, {}};
    Swapped<Ref<CoreData>> data_{CoreData::instance, {}};
    Swapped<Ref<Help>> tutorial_{Help::instance, {}};
    Swapped<Ref<BoardTutorial>> boardTutorial_{BoardTutorial::controller, {}};
    Swapped<Ref<Booster>> booster_{Booster::instance, {}};
    Swapped<Ref<SFXManager>> sounds_{SFXManager::instance, {}};
    Swapped<Ref<BackgroundMusic>> music_{BackgroundMusic::Instance, {}};
    Swapped<Ref<INAPP>> store_{INAPP::Instance, {}};
    Swapped<Ref<AdSetting>> adSetting_{AdSetting::instance, {}};
    Swapped<Ref<rewardedVideoAds>> videos_{rewardedVideoAds::instance, {}};
    Swapped<Ref<InterstitialAdsSettings>> interstitials_{InterstitialAdsSettings::instance, {}};
    Swapped<Ref<EventSystem>> events_{EventSystem::current, {}};
    Swapped<Ref<ParticlePool>> particles_{ParticlePool::current, {}};
    Swapped<Ref<Camera>> camera_{Camera::main, {}};
    Swapped<Ref<SceneObject>> transitionCanvas_{Transition::m_canvas, {}};
};
