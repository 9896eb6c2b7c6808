// The picture cache on a software renderer drawing into a plain surface, no window: turned and
// tinted pictures baked into textures of their own look as SDL's own turn and tint of the plain
// texture does, within a few levels; the bakes stay within their budget however many turns are
// asked for, and all the textures within the cache's own, sparing what a frame draws; a picture
// made ahead for a scrolled page is never waited for within a frame; a new scene's pictures are
// made only once the old one's are gone; and an SVG comes out at the very size asked for.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/Resources.h"
#include "platform/sdl/SdlSvg.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlTextureCache.h"

namespace {

// A picture with hard edges inside and out, a soft-edged disc and colour everywhere, so a turn
// that lands a pixel wrong or a tint on the wrong channel shows. Defined at every point of the unit
// square (u right, v down): straight colour and cover.
struct Paint {
    double r, g, b, a;
};
Paint PictureAt(double u, double v) {
    const double disc = std::clamp((0.35 - std::hypot((u - 0.3) * 1.6, v - 0.5)) * 40.0, 0.0, 1.0);
    const bool light = (int(u * 11) + int(v * 7)) % 2 != 0;
    return {40 + 200 * u, light ? 220.0 : 60.0, 30 + 200 * v, u > 0.6 ? 255.0 : 120 + 135 * disc};
}

SDL_Surface* TestPicture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Paint p = PictureAt((x + 0.5) / w, (y + 0.5) / h);
            auto byte = [](double c) { return Uint32(std::clamp(c + 0.5, 0.0, 255.0)); };
            px[y * (s->pitch / 4) + x] = (byte(p.a) << 24) | (byte(p.r) << 16) | (byte(p.g) << 8) | byte(p.b);
        }
    return s;
}

constexpr Uint8 kBack[3] = {70, 50, 90};

struct Canvas {
    static constexpr int kSide = 200;
    Canvas() {
        target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(target);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    void Clear() {
        SDL_SetRenderDrawColor(renderer, kBack[0], kBack[1], kBack[2], 255);
        SDL_RenderClear(renderer);
    }
    std::vector<Uint32> Pixels() {
        SDL_RenderFlush(renderer);
        std::vector<Uint32> out(size_t(kSide) * kSide);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), kSide * 4);
        return out;
    }
    SDL_Surface* target;
    SDL_Renderer* renderer;
};

struct Difference {
    double mean = 0;  // levels per channel, over the whole canvas
    int worst = 0;    // the largest channel difference of any pixel
    double off = 0;   // the share of pixels more than 32 levels apart in some channel
};
Difference Compare(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    Difference d;
    long sum = 0, off = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int most = 0;
        for (int shift : {0, 8, 16}) {
            const int diff = std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff));
            sum += diff;
            most = std::max(most, diff);
        }
        d.worst = std::max(d.worst, most);
        off += most > 32 ? 1 : 0;
    }
    d.mean = double(sum) / (3.0 * double(a.size()));
    d.off = double(off) / double(a.size());
    return d;
}

// The picture turned exactly, w x h centred at (cx, cy) over the canvas's ground: each pixel the
// mean of 4 x 4 points of the picture itself, so no smoothing of either side decides it.
std::vector<Uint32> ExactTurn(int w, int h, float cx, float cy, float degrees, bool flipX, bool flipY,
                              const Uint8 tint[3]) {
    constexpr int kSub = 4;
    const double rad = degrees * 3.14159265358979 / 180.0, c = std::cos(rad), s = std::sin(rad);
    std::vector<Uint32> out(size_t(Canvas::kSide) * Canvas::kSide);
    for (int y = 0; y < Canvas::kSide; ++y)
        for (int x = 0; x < Canvas::kSide; ++x) {
            double sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double dx = x + (sx + 0.5) / kSub - cx, dy = y + (sy + 0.5) / kSub - cy;
                    double u = (dx * c + dy * s) / w + 0.5, v = (-dx * s + dy * c) / h + 0.5;
                    if (flipX) u = 1 - u;
                    if (flipY) v = 1 - v;
                    Paint p{0, 0, 0, 0};
                    if (u >= 0 && u < 1 && v >= 0 && v < 1) p = PictureAt(u, v);
                    const double a = p.a / 255.0, col[3] = {p.r, p.g, p.b};
                    for (int k = 0; k < 3; ++k) sum[k] += col[k] * tint[k] / 255.0 * a + kBack[k] * (1 - a);
                }
            Uint32 px = 0;
            for (int k = 0; k < 3; ++k) px = (px << 8) | Uint32(std::clamp(sum[k] / (kSub * kSub) + 0.5, 0.0, 255.0));
            out[size_t(y) * Canvas::kSide + x] = px;
        }
    return out;
}

// Frames of the cache's protocol: wants, Resolve, then the found textures.
void Frame(TextureCache& cache, const std::function<void()>& want) {
    want();
    cache.Resolve();
}

TEST(TextureCacheTest, BakedLooksMatchSdlsOwnTurnAndTint) {
    Canvas canvas;
    TextureCache cache(
        canvas.renderer, [](const std::string&, int w, int h) { return TestPicture(w, h); }, false);
    constexpr int kW = 90, kH = 56;
    struct Case {
        float angle;
        bool flipX, flipY;
        Uint8 r, g, b;
    };
    // Turns on and between steps, quarter turns, mirrors and tints, alone and together.
    const Case cases[] = {{13.0f, false, false, 255, 255, 255}, {45.0f, false, false, 255, 255, 255},
                          {90.0f, false, false, 255, 255, 255}, {167.37f, false, false, 255, 255, 255},
                          {-30.2f, true, false, 255, 255, 255}, {0.0f, false, true, 255, 255, 255},
                          {0.0f, false, false, 200, 120, 40},   {33.3f, false, false, 90, 255, 180},
                          {270.0f, true, true, 255, 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turned " << c.angle << ", mirrored " << c.flipX << c.flipY << ", tint "
                                        << int(c.r) << "," << int(c.g) << "," << int(c.b));
        TextureCache::Look look{c.angle, c.flipX, c.flipY, c.r, c.g, c.b};
        int plain = -1, baked = -1;
        // The first frame makes the plain picture; once it has kept its size a few frames, it is baked.
        for (int f = 0; f < 3; ++f) {
            if (f) cache.EndFrame();
            Frame(cache, [&] {
                plain = cache.Want("piece", kW, kH);
                baked = cache.WantBaked("piece", kW, kH, look);
            });
        }
        ASSERT_GE(baked, 0);
        const auto p = cache.Get(plain), b = cache.Get(baked);
        ASSERT_TRUE(p.texture && b.texture);
        ASSERT_EQ(p.width, kW);

        const float cx = 100, cy = 100;
        canvas.Clear();
        const SDL_FRect dst{cx - kW / 2.0f, cy - kH / 2.0f, float(kW), float(kH)};
        SDL_SetTextureColorMod(p.texture, c.r, c.g, c.b);
        const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(canvas.renderer, p.texture, nullptr, &dst, c.angle, nullptr, SDL_RendererFlip(flip));
        const auto sdl = canvas.Pixels();

        canvas.Clear();
        const SDL_Rect place{int(std::lround(cx - 0.5f * float(b.width))),
                             int(std::lround(cy - 0.5f * float(b.height))), b.width, b.height};
        SDL_RenderCopy(canvas.renderer, b.texture, nullptr, &place);
        const auto ours = canvas.Pixels();

        // Both against the exact turn: SDL samples its turn half a pixel askew and smooths colours
        // without their cover, so ours is to be as close as SDL's own or closer, and close.
        const Uint8 tint[3] = {c.r, c.g, c.b};
        const auto exact = ExactTurn(kW, kH, cx, cy, c.angle, c.flipX, c.flipY, tint);
        const Difference mine = Compare(ours, exact), theirs = Compare(sdl, exact), between = Compare(ours, sdl);
        EXPECT_LE(mine.mean, theirs.mean + 0.05) << "SDL's own is closer to the exact turn";
        EXPECT_LE(mine.mean, 2.0);
        EXPECT_LE(mine.off, theirs.off + 0.002);
        EXPECT_LE(between.mean, 2.5);
        cache.EndFrame();
    }
}

TEST(TextureCacheTest, TurnStepsMoveNoPixelMoreThanHalfAPixel) {
    for (auto [w, h] : {std::pair{8, 8}, {90, 56}, {70, 1310}, {250, 250}}) {
        const int steps = TextureCache::TurnSteps(w, h);
        EXPECT_EQ(steps % 4, 0);
        const double halfStep = 3.14159265358979 / steps, reach = 0.5 * std::hypot(w, h);
        EXPECT_LE(reach * halfStep, 0.5) << w << " x " << h;
    }
}

TEST(TextureCacheTest, BakesStayWithinTheirBudgetHoweverManyTurns) {
    Canvas canvas;
    TextureCache cache(
        canvas.renderer, [](const std::string&, int w, int h) { return TestPicture(w, h); }, false);
    cache.SetSpareBudget(1000);  // every bake in the frame it is asked for
    constexpr int kSide = 160;
    const int steps = TextureCache::TurnSteps(kSide, kSide);
    size_t mostBaked = 0;
    // A large picture spinning a step a frame: every frame a new turn.
    for (int f = 1; f <= 400; ++f) {
        Frame(cache, [&] {
            cache.Want("wheel", kSide, kSide);
            TextureCache::Look look;
            look.angle = 360.0f * float(f) / float(steps);
            ASSERT_GE(cache.WantBaked("wheel", kSide, kSide, look), 0);
        });
        mostBaked = std::max(mostBaked, cache.bakedCount());
        EXPECT_LE(cache.bakedPixels(), TextureCache::kBakedBudgetPixels + 2.0 * kSide * kSide * 2);
        cache.EndFrame();
    }
    EXPECT_GT(mostBaked, 20u);  // it did bake, and kept many
    // Too large to be worth it: drawn the slow way; tinted only, sooner.
    TextureCache::Look look;
    look.angle = 10;
    EXPECT_EQ(cache.WantBaked("wheel", 900, 900, look), -1);
    // A beam across the board turned a quarter fills no more than its own pixels: baked however long.
    TextureCache::Look across;
    for (float angle : {90.0f, -90.0f, 180.0f}) {
        across.angle = angle;
        EXPECT_GE(cache.WantBaked("beam", 65, 1306, across), 0) << angle;
    }
    across.angle = 45;
    EXPECT_EQ(cache.WantBaked("beam", 65, 1306, across), -1) << "its box on the slant is the whole board";
    TextureCache::Look tinted;
    tinted.g = 128;
    EXPECT_GE(cache.WantBaked("wheel", 100, 100, tinted), 0);
    EXPECT_EQ(cache.WantBaked("wheel", 200, 200, tinted), -1);
}

TEST(TextureCacheTest, ACountingLabelKeepsTheCacheWithinItsBudgetAndSparesWhatIsDrawn) {
    Canvas canvas;
    std::map<std::pair<std::string, int>, int> made;
    TextureCache cache(
        canvas.renderer,
        [&made](const std::string& family, int w, int h) {
            ++made[{family, w}];
            return TestPicture(w, h);
        },
        false);
    cache.SetSpareBudget(1000);
    constexpr double kBudget = 20000;
    cache.SetBudget(kBudget);
    // A panel seen once at another size first: its family holds an old texture beside the one drawn.
    Frame(cache, [&] { cache.Want("panel", 50, 50); });
    cache.EndFrame();
    double most = 0;
    for (int n = 0; n < 300; ++n) {
        int panel = -1;
        Frame(cache, [&] {
            panel = cache.Want("panel", 60, 60);
            cache.Want("count " + std::to_string(n), 40, 30);  // a new number each frame
        });
        ASSERT_NE(cache.Get(panel).texture, nullptr);
        cache.EndFrame();
        most = std::max(most, cache.pixels());
    }
    // What a frame draws stays (60 x 60 + 40 x 30); the numbers gone by go past the budget.
    EXPECT_LE(most, kBudget + 60 * 60 + 40 * 30);
    EXPECT_LT(cache.textureCount(), 20u);
    // The panel drawn every frame was made once (for its size), never dropped and made again.
    EXPECT_EQ((made[{"panel", 60}]), 1);
    EXPECT_EQ((made[{"count 299", 40}]), 1);
    // Without a budget the numbers are all kept for a while.
    TextureCache unbounded(
        canvas.renderer, [](const std::string&, int w, int h) { return TestPicture(w, h); }, false);
    for (int n = 0; n < 50; ++n) {
        Frame(unbounded, [&] { unbounded.Want("count " + std::to_string(n), 40, 30); });
        unbounded.EndFrame();
    }
    EXPECT_EQ(unbounded.textureCount(), 50u);
    EXPECT_DOUBLE_EQ(unbounded.pixels(), 50.0 * 40 * 30);
}

TEST(TextureCacheTest, ANewSceneLetsThePicturesOfTheOldOneGoBeforeItsOwnAreMade) {
    Canvas canvas;
    TextureCache* self = nullptr;
    std::map<std::string, int> made;
    double heldWhenMaking = 0;  // the most the cache held while a picture of the new scene was made
    TextureCache cache(
        canvas.renderer,
        [&](const std::string& family, int w, int h) {
            ++made[family];
            if (family.rfind("level", 0) == 0) heldWhenMaking = std::max(heldWhenMaking, self->pixels());
            return TestPicture(w, h);
        },
        false);
    self = &cache;
    cache.SetSpareBudget(1000);
    TextureCache::Look turned;
    turned.angle = 30;
    // The map: its scenery, a button both scenes show, and a toy drawn turned.
    for (int f = 0; f < 40; ++f) {
        Frame(cache, [&] {
            cache.Want("map scenery", 150, 150);
            cache.Want("button", 40, 40);
            cache.Want("toy", 30, 30);
            cache.WantBaked("toy", 30, 30, turned);
            cache.Want("lives panel", 100, 20);
        });
        cache.EndFrame();
    }
    ASSERT_GT(cache.bakedCount(), 0u);
    const auto before = made;
    // The level: the button again, the toy turned the same way, and its own board.
    cache.NewScene();
    cache.Want("level board", 120, 120);
    const int button = cache.Want("button", 40, 40);
    const int toy = cache.WantBaked("toy", 30, 30, turned);
    cache.KeepOnlyWanted();
    EXPECT_DOUBLE_EQ(cache.pixels(), 40.0 * 40 + 30 * 30 + cache.bakedPixels())
        << "only what the new scene draws is left, the turned toy with its plain picture";
    cache.Resolve();
    EXPECT_DOUBLE_EQ(heldWhenMaking, 40.0 * 40 + 30 * 30 + cache.bakedPixels());
    EXPECT_NE(cache.Get(button).texture, nullptr);
    EXPECT_NE(cache.Get(toy).texture, nullptr);
    EXPECT_EQ(made["button"], before.at("button")) << "what both scenes draw is kept, not made again";
    EXPECT_EQ(made["toy"], before.at("toy"));
    EXPECT_EQ(made["level board"], 1);
    cache.EndFrame();
}

// A rounded shape keeps its corners at any size, so a wide button's shape drawn squeezed into a
// square close button would show squashed corners: a dialog springing open with no spare time
// draws its shapes from ones of their own proportions. A stretched picture may still stand in.
TEST(TextureCacheTest, AShapeStandsInOnlyForOneOfItsOwnProportions) {
    Canvas canvas;
    const struct {
        const char* family;
        bool shaped;
    } cases[] = {{"shape:rounded:15", true}, {"panel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        TextureCache cache(
            canvas.renderer, [](const std::string&, int w, int h) { return TestPicture(w, h); }, false);
        cache.SetShaped([](const std::string& family) { return family.rfind("shape:", 0) == 0; });
        cache.SetSpareBudget(0);  // a busy frame: no rest size made within it
        Frame(cache, [&] { cache.Want(c.family, 125, 48); });
        cache.EndFrame();
        int springing = -1;
        Frame(cache, [&] { springing = cache.Want(c.family, 47, 47, 48, 48); });
        const TextureCache::Found found = cache.Get(springing);
        ASSERT_NE(found.texture, nullptr);
        if (c.shaped)
            EXPECT_NEAR(found.madeW, found.madeH, 1) << found.madeW << " x " << found.madeH;
        else
            EXPECT_EQ(found.madeW, 125) << "a stretched picture borrows what there is";
        cache.EndFrame();
    }
}

// A label of two lines (a locked booster's "Unlocks at" caption) coming to rest smaller than it
// was drawn: the larger one stands in until its own is made, as for any other label.
TEST(TextureCacheTest, ALabelOfTwoLinesIsDrawnFromALargerOneMeanwhile) {
    Canvas canvas;
    TextureCache labels(
        canvas.renderer, [](const std::string&, int px, int) { return TestPicture(3 * px, px); }, false);
    labels.SetSpareBudget(0);
    const std::string caption = "Unlocks at\nlevel 10";
    Frame(labels, [&] { labels.Want(caption, 20, 0); });
    labels.EndFrame();
    int shown = -1;
    Frame(labels, [&] { shown = labels.Want(caption, 17, 0); });
    EXPECT_EQ(labels.Get(shown).madeW, 20);
    EXPECT_FALSE(labels.settled()) << "its own size is still to be made";
    labels.EndFrame();
}

// A maker whose sharp scenery tiles wait for the test's word, as a slow worker would.
struct SlowTiles {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> timedOut{false};
    SDL_Surface* Make(const std::string& family, int w, int h) {
        if (family == "tile" && w > 200 && released.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            timedOut = true;
        return TestPicture(w, h);
    }
};

TEST(TextureCacheTest, AFrameDuringAScrollNeverWaitsForAWorker) {
    Canvas canvas;
    SlowTiles slow;
    TextureCache cache(
        canvas.renderer, [&slow](const std::string& f, int w, int h) { return slow.Make(f, w, h); }, true);
    // The scene's first frame; the tile is half a screen below, asked for ahead.
    int shown = -1;
    Frame(cache, [&] {
        cache.Want("ground", 40, 40);
        cache.Ahead("tile", 400, 400, 0.5f);
    });
    cache.EndFrame();
    // The scroll brings it on: frames go on, drawing its coarse stand-in once a worker has it.
    TextureCache::Found found;
    for (int f = 0; f < 100000 && !found.texture; ++f) {
        Frame(cache, [&] { shown = cache.Want("tile", 400, 400); });
        found = cache.Get(shown);
        cache.EndFrame();
        if (!found.texture) std::this_thread::yield();
    }
    ASSERT_TRUE(found.texture) << "no stand-in came";
    EXPECT_EQ(found.madeW, 400 / 4);
    EXPECT_FALSE(cache.settled());
    // Only now may the sharp tile be finished: no frame so far waited for it.
    slow.release.set_value();
    cache.WaitForAhead();
    Frame(cache, [&] { shown = cache.Want("tile", 400, 400); });
    EXPECT_EQ(cache.Get(shown).madeW, 400);
    EXPECT_FALSE(slow.timedOut);
    cache.EndFrame();

    // Another scene showing the same page: its first frame makes what it shows at once.
    cache.NewScene();
    cache.DropUnusedSince(cache.frame());
    Frame(cache, [&] { shown = cache.Want("tile", 400, 400); });
    EXPECT_EQ(cache.Get(shown).madeW, 400);
    cache.EndFrame();
}

}  // namespace

namespace {
// A picture asked for at a size its own aspect all but fills (a beam of 1 by 20 at 65 x 1306) comes
// out at that very size: a few pixels short, it would be drawn scaled, blurred and many times slower.
TEST(SvgLibraryTest, APictureComesOutAtTheVerySizeAskedFor) {
    Resources::SetAssetRoot(TAPFALL_SOURCE_ASSETS);
    SvgLibrary svg;
    for (auto [w, h] : {std::pair{65, 1306}, {65, 1300}, {66, 1300}, {40, 40}, {41, 40}}) {
        SDL_Surface* s = svg.Rasterise("sprites/stripe_1.svg", w, h);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        SDL_FreeSurface(s);
    }
}

TEST(SdlTextTest, AShortLabelIsAsWideAsItsTextNotItsWrapAndKeepsItsPlace) {
    SdlText text;
    ASSERT_TRUE(text.Init());
    const char* path = std::getenv("TAPFALL_FONT_BOLD");
    TTF_Font* font = TTF_OpenFont(path && *path ? path : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 52);
    ASSERT_NE(font, nullptr);
    TextStyle plain;
    plain.text = "25";
    SDL_Surface* unwrapped = text.Make(text.Family(plain), 52);
    ASSERT_NE(unwrapped, nullptr);
    constexpr int kWrap = 8 * 52;  // a label laid out across a wide box
    for (int align : {0, 1, 2}) {
        TextStyle wrapped = plain;
        wrapped.wrapEm = 8;
        wrapped.align = align;
        SDL_Surface* s = text.Make(text.Family(wrapped), 52);
        ASSERT_NE(s, nullptr);
        EXPECT_LE(s->w, unwrapped->w + 4) << "align " << align;
        // The same pixels as the whole wrap's picture, less columns on the side (or sides) away
        // from the edge the text keeps to.
        TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* whole = TTF_RenderUTF8_Blended_Wrapped(font, "25", SDL_Color{255, 255, 255, 255}, kWrap);
        ASSERT_NE(whole, nullptr);
        ASSERT_EQ(s->h, whole->h);
        const int from = align == 0 ? 0 : align == 2 ? whole->w - s->w : (whole->w - s->w) / 2;
        if (align == 1) {
            EXPECT_EQ((whole->w - s->w) % 2, 0) << "a centred label loses alike on both sides";
        }
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const auto at = [](SDL_Surface* p, int px, int py) {
                    return static_cast<const Uint32*>(p->pixels)[py * (p->pitch / 4) + px];
                };
                ASSERT_EQ(at(s, x, y), at(whole, from + x, y)) << "align " << align << " at " << x << ", " << y;
            }
        SDL_FreeSurface(whole);
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(unwrapped);
    TTF_CloseFont(font);
}
}  // namespace
