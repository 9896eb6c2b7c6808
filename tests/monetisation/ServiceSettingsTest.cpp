// The services' settings file: what it overrides, what a broken one leaves, and the drive options
// that stand in for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Drive.h"
#include "content/MonetisationContent.h"
#include "monetisation/ServiceSettings.h"
#include "platform/Files.h"

namespace {
namespace fs = std::filesystem;

// Each test starts in a data folder of its own (support/ProcessState.h).
class ServiceSettingsFile : public ::testing::Test {
protected:
    fs::path dir_ = Files::PersistentDataPath();
};

TEST_F(ServiceSettingsFile, AMissingFileIsWrittenWithTheDefaultsAndReadBack) {
    // The defaults serve both as the fallback given to Load and as the expected result.
    const ServiceSettings defaults = DefaultServiceSettings();
    EXPECT_EQ(ServiceSettings::Load(defaults).productIds, defaults.productIds);
    ASSERT_TRUE(Files::Exists(ServiceSettings::Path()));
    // Unlike the first call, this one finds a file, so an id lost in writing or parsing would show
    // here.
    EXPECT_EQ(ServiceSettings::Load(defaults).productIds, defaults.productIds);
}

TEST_F(ServiceSettingsFile, WhatTheFileSaysOverridesAndWhatItGetsWrongIsIgnored) {
    const ServiceSettings defaults = DefaultServiceSettings();
    // Each row pairs a file's text with the settings expected from it. Mistakes are judged key by
    // key: in the second row the number 7 is no product id and falls back to the default, while
    // banner_ad_unit beside it still counts. Text that does not parse, or parses to something
    // other than an object, leaves every checked setting at its default.
    const struct {
        const char* text;
        std::string product3, banner, sandbox;
        // The string "no" is not a boolean, so the second row still expects true.
        bool houseAds;
    } cases[] = {
        {R"({"product3": "shop.coins.big", "house_ads": false, "sandbox": "fail"})", "shop.coins.big",
         defaults.bannerAdUnit, "fail", false},
        {R"({"product3": 7, "banner_ad_unit": "unit-9", "sandbox": "sometimes", "house_ads": "no"})",
         defaults.productIds[2], "unit-9", defaults.sandbox, true},
        {"{ not json", defaults.productIds[2], defaults.bannerAdUnit, defaults.sandbox, true},
        {"[1, 2]", defaults.productIds[2], defaults.bannerAdUnit, defaults.sandbox, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Files::WriteAtomic(ServiceSettings::Path(), c.text));
        const ServiceSettings s = ServiceSettings::Load(defaults);
        // product3 is counted from one and the array from zero, hence index 2.
        EXPECT_EQ(s.productIds[2], c.product3);
        // No row names the first product, so overriding the third must not disturb it.
        EXPECT_EQ(s.productIds[0], defaults.productIds[0]);
        EXPECT_EQ(s.bannerAdUnit, c.banner);
        EXPECT_EQ(s.sandbox, c.sandbox);
        EXPECT_EQ(s.houseAds, c.houseAds);
        // Load writes a file only where none exists; even unparsable text must survive unchanged.
        EXPECT_EQ(Files::ReadAll(ServiceSettings::Path()), std::string(c.text)) << "the player's file is left alone";
    }
}

TEST(DriveServiceOptions, TheSandboxAnswerAndTheAdsSwitch) {
    DriveOptions o;
    // A result that tests false means the arguments were accepted; an error tests true.
    EXPECT_FALSE(ParseDriveArgs({"--sandbox", "cancel", "--no-ads", "dump"}, o));
    EXPECT_EQ(o.sandbox, "cancel");
    EXPECT_TRUE(o.noAds);
    // The same options object is parsed into again, so "cancel" and noAds from the first call must
    // be cleared.
    EXPECT_FALSE(ParseDriveArgs({"dump"}, o));
    EXPECT_FALSE(o.sandbox);
    EXPECT_FALSE(o.noAds);
    // Two unknown answers, an option without its value, and one given twice, refused even though
    // both values agree.
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--sandbox", "dialog", "dump"},
                                                                 {"--sandbox", "maybe", "dump"},
                                                                 {"--sandbox"},
                                                                 {"--sandbox", "fail", "--sandbox", "fail", "dump"}})
        EXPECT_TRUE(ParseDriveArgs(bad, o)) << bad.back();
}
}  // namespace
