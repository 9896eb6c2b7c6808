// The gallery shows every template once, named after its accessor, a screenful at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Templates.h"
#include "model/Configuration.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/ParticlePool.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"

namespace {

// Loads the gallery scene page by page and holds it against the template list in Configuration.
// The fixture registers the content, collects each log line above debug level and builds a new
// World for every page shown. Over those pages the tests check that each template appears under
// its name, that everything fits on the screen, that the keys turn the pages and leave, and that
// particle effects keep replaying. Pointers into a page die with its world, so whatever must
// outlast a page is copied out as strings.
std::string LastPart(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Label texts with their line breaks taken out, and with names that share a template
// ("StarGold = ProgressGoldStar") split apart.
std::set<std::string> LabelNames(const World& world) {
    std::set<std::string> names;
    std::vector<Text*> texts;
    for (const auto& root : world.roots()) root->GetComponentsInChildren(texts);
    for (const Text* t : texts) {
        std::string s = t->text;
        // Line breaks are removed, not replaced by spaces, so a name wrapped over two lines
        // becomes one word again.
        s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
        for (size_t from = 0;;) {
            const size_t at = s.find(" = ", from);
            // For "StarGold = ProgressGoldStar" the first pass finds the separator at 8 and
            // inserts StarGold, and the next starts at 11 and inserts the rest. Without a
            // separator the length is huge and substr stops at the end of the string.
            names.insert(s.substr(from, at - from));
            if (at == std::string::npos) break;
            from = at + 3;
        }
    }
    return names;
}

// (name shown, template path) for every template the game loads.
std::vector<std::pair<std::string, std::string>> Shown() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, path] : Configuration::AllResourcePaths()) {
        // A path ending in a slash is a folder of border templates and gives one entry per border.
        // The path must not be empty, as back() needs a character.
        if (path.back() != '/')
            out.emplace_back(name, path);
        else
            for (const std::string& border : BorderTemplateNames(path)) out.emplace_back(border, path + border);
    }
    return out;
}

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContent();
        // Set before the first page is built, so problems logged while a page loads are collected
        // too.
        Log::SetListener([this](Log::Level level, const std::string& line) {
            if (level != Log::Level::Debug) problems.push_back(line);
        });
        pages = GalleryPages();
        ASSERT_GT(pages, 1);
        Show(0);
    }
    void Show(int page) {
        // The page has to be chosen before the scene loads, since loading is what builds it.
        SetGalleryPage(page);
        world = std::make_unique<World>();
        // A failure here returns from Show alone; the calling test carries on.
        ASSERT_TRUE(world->LoadSceneNow("Gallery"));
    }

    std::vector<std::string> problems;
    std::unique_ptr<World> world;
    int pages = 0;
};

TEST_F(Gallery, ShowsEveryTemplateUnderItsNameOnOneOfItsPages) {
    // Names and clones are gathered over all pages first, because a template needs to be on just
    // one of them.
    std::set<std::string> labels, clones;
    for (int page = 0; page < pages; ++page) {
        Show(page);
        for (const std::string& l : LabelNames(*world)) labels.insert(l);
        for (const auto& [name, path] : Shown())
            if (world->Find(LastPart(path) + "(Clone)")) clones.insert(path);
    }
    for (const auto& [name, path] : Shown()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(labels.count(name));
        EXPECT_TRUE(clones.count(path));
    }
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(Gallery, EveryPageFitsOnOneScreenWithNamesLargeEnoughToRead) {
    size_t entries = 0;
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        Show(page);
        const Camera* cam = Camera::main.get();
        ASSERT_NE(cam, nullptr);
        const Vec3 centre = cam->gameObject->position();
        // Half the view's width follows from its height and aspect, and positions are taken
        // relative to the camera's centre.
        const float halfH = cam->visibleHalfHeight(), halfW = halfH * cam->aspect();
        const SceneObject* grid = world->Find("Gallery");
        ASSERT_NE(grid, nullptr);
        entries += grid->childCount();
        for (size_t i = 0; i < grid->childCount(); ++i) {
            const Vec3 p = grid->GetChild(i)->position() - centre;
            // Allows half a unit around each entry's centre: with a half width of 5, the centre
            // may lie at most 4.5 from the middle.
            EXPECT_LE(std::abs(p.x) + 0.5f, halfW) << grid->GetChild(i)->name;
            EXPECT_LE(std::abs(p.y) + 0.5f, halfH) << grid->GetChild(i)->name;
        }
        // Canvas pieces and labels sit inside the canvas too, and the names are at least 12 pixels
        // tall on the 720 x 1280 screen.
        std::vector<Text*> texts;
        world->Find("Canvas")->GetComponentsInChildren(texts);
        for (const Text* t : texts) {
            const Rect r = CanvasRectOf(t->gameObject);
            // 360 and 640 are half of the 720 x 1280 canvas, as positions are measured from its
            // middle.
            EXPECT_LE(std::abs(r.x), 360.0f) << t->text;
            EXPECT_LE(std::abs(r.y), 640.0f) << t->text;
            EXPECT_GE(t->fontSize, 12.0f) << t->text;
        }
    }
    // Keeps the loops above from passing on empty grids, where they would have nothing to check.
    EXPECT_GT(entries, 190u);
}

TEST_F(Gallery, ArrowsTurnThePagesRoundAndTheBackKeyLeaves) {
    ScriptedInput input;
    world->SetInputSource(&input);
    // Looks the heading up on each call instead of keeping a pointer across page turns. A missing
    // heading gives an empty string, which fails the comparison without a crash.
    auto pageShown = [&] {
        const SceneObject* heading = world->Find("Page");
        return heading ? heading->GetComponent<Text>()->text : std::string();
    };
    EXPECT_EQ(pageShown(), "< page 1 of " + std::to_string(pages) + " >");
    input.Keys({.moveX = -1});  // back from the first page: the last
    world->RunFrames(3);
    EXPECT_EQ(pageShown(), "< page " + std::to_string(pages) + " of " + std::to_string(pages) + " >");
    input.Keys({.moveX = 1});
    world->RunFrames(3);
    EXPECT_EQ(pageShown(), "< page 1 of " + std::to_string(pages) + " >");
    input.Back();
    world->RunFrames(2);
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(Gallery, KeepsReplayingItsEffects) {
    std::vector<ParticleBurst*> bursts;
    // Stops at the first page that has any effects and leaves that page loaded, so the collected
    // pointers stay valid.
    for (int page = 0; page < pages && bursts.empty(); ++page) {
        Show(page);
        for (const auto& root : world->roots()) root->GetComponentsInChildren(bursts);
    }
    // Bound only after the loop, because each Show replaces the world.
    World& world = *this->world;
    ASSERT_FALSE(bursts.empty());
    // Playing is not enough: an effect under an inactive parent is not visible.
    auto live = [](const ParticleBurst* b) { return b->playing() && b->gameObject->activeInHierarchy(); };
    // A still frame at one second (the screenshot's) catches every effect in flight...
    world.RunUntil([&] { return world.time() >= 1.0; }, 5);
    // All effects must be live at the same moment here. The cast matches the signed count that
    // count_if returns.
    EXPECT_EQ(std::count_if(bursts.begin(), bursts.end(), live), long(bursts.size()));
    // ... and later each one keeps coming back.
    world.RunUntil([&] { return world.time() >= 2.5; }, 5);
    std::set<const ParticleBurst*> seen;
    world.RunUntil(
        [&] {
            // The condition doubles as the recorder: each time it is evaluated it notes the live
            // effects. Between 2.5 and 4.5 seconds each effect has to be live at least once, but
            // not all together.
            for (const ParticleBurst* b : bursts)
                if (live(b)) seen.insert(b);
            return world.time() >= 4.5;
        },
        5);
    EXPECT_EQ(seen.size(), bursts.size());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
