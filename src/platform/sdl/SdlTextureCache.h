// Textures made at the pixel size they are drawn at and kept while in use. A frame first tells the cache
// everything it will draw, so what is missing is made together (in parallel when the maker allows)
// before anything is drawn: a scene's first frame shows all its art at once. A picture drawn turned,
// mirrored or tinted is baked that way into a texture of its own (turns in steps too fine to see), so
// drawing it is a plain copy.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

class TextureCache {
public:
    // Makes the picture of `family` for a request of w x h (h may be 0 when only one size counts, as
    // for a font size). Returns null when it cannot; the family is then never asked again.
    using Maker = std::function<SDL_Surface*(const std::string& family, int w, int h)>;
    // Told when the last texture of a family goes, so side tables can forget it.
    using Forget = std::function<void(const std::string& family)>;

    TextureCache(SDL_Renderer* renderer, Maker maker, bool parallel, Forget forget = {});
    // Families whose pictures are not just stretched to a size (a rounded shape keeps its corners
    // whatever its size): a texture stands in for one of theirs only at the request's proportions.
    void SetShaped(std::function<bool(const std::string& family)> shaped) { shaped_ = std::move(shaped); }
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Found {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // the texture's pixels
        int madeW = 0, madeH = 0;   // the request size it was made for
    };

    // How a picture is drawn over its plain texture: turned (degrees clockwise), mirrored, tinted.
    struct Look {
        float angle = 0;
        bool flipX = false, flipY = false;
        std::uint8_t r = 255, g = 255, b = 255;
    };

    // Frame protocol: Want() while gathering, Resolve() once, then Get() while drawing. `restW` x
    // `restH`, when given, is the size the picture has once what scales it (a popup springing open)
    // is done: a size still changing is served from a texture made for that size, not one per step.
    int Want(const std::string& family, int w, int h, int restW = 0, int restH = 0);
    void Resolve();
    Found Get(int ticket) const;
    // The picture of `family` at w x h baked with `look`, centred where the plain one would be drawn
    // turned; -1 when it is not worth baking (too large). Its Found is empty while the plain picture
    // is still changing size or the frame has baked its share: draw the plain one the slow way then.
    int WantBaked(const std::string& family, int w, int h, const Look& look);
    // The turn a look is baked at: whole steps small enough that no pixel of a w x h picture lands
    // more than half a pixel from where the exact turn puts it.
    static int TurnSteps(int w, int h);
    // After drawing: forgets this frame's requests; drops textures unused for a while.
    void EndFrame();

    // Exact-size textures for things not yet on screen, made in spare time of later frames.
    void Prewarm(const std::string& family, int w, int h);
    // A texture for something just off the screen (the next tiles of a scrolled page), made on a
    // worker thread (where the maker allows it; otherwise not at all) and kept only while it is
    // asked for or drawn. `screens` is how far off the screen it lies, in screen heights: nearest
    // and nearing first; beyond one screen only a coarse stand-in is made. Once asked for ahead, a
    // picture is never made or waited for within a frame: a frame draws its stand-in (or nothing)
    // until the worker is done.
    void Ahead(const std::string& family, int w, int h, float screens = 0);
    // The scene changed: its first frame makes what it shows, scrolled or not.
    void NewScene();
    // Between gathering the new scene's first frame and resolving it: every texture of a family
    // it does not ask for goes now, before its own are made, so the two scenes' pictures are never
    // held at once.
    void KeepOnlyWanted();
    // The next Resolve() waits for whatever is being made ahead, so a picture of the screen does
    // not depend on how fast the workers were.
    void WaitForAhead() { waitAhead_ = true; }
    // Every request of the last frame got a texture or failed for good.
    bool complete() const { return complete_; }
    // Every request of the last frame got the texture made for its exact size and nothing waits to
    // be prewarmed: drawing the same again would change nothing.
    bool settled() const { return settled_; }
    size_t textureCount() const;
    // Plain textures made so far because a frame asked for them (not prewarmed, not baked): what a
    // frame waited for or sharpened.
    std::int64_t madeForFrames() const { return madeForFrames_; }
    size_t bakedCount() const;
    // Pixels in baked textures altogether, kept within the budget.
    double bakedPixels() const { return bakedPixels_; }
    static constexpr double kBakedBudgetPixels = 4.0 * 1024 * 1024;  // 16 MB
    // Pixels in all the textures, and a bound on them (0: none): past it the longest unused go at the
    // end of a frame; what the frame drew stays however large.
    double pixels() const { return pixels_; }
    void SetBudget(double pixels) { budgetPixels_ = pixels; }
    // Frames drawn so far; textures not drawn since `frame` go at once (a scene left behind).
    std::int64_t frame() const { return frame_; }
    void DropUnusedSince(std::int64_t frame);
    // Pictures are converted to this format (with alpha) before they become textures.
    void SetPixelFormat(std::uint32_t format) { pixelFormat_ = format; }
    // Milliseconds of making per frame spent on sharpening and prewarming; a second or more also
    // waits for what is being made ahead, within the frame.
    void SetSpareBudget(double ms) { spareBudgetMs_ = ms; }

private:
    struct Entry {
        int reqW, reqH;  // the request size it was made for
        SDL_Texture* texture;
        int width, height;
        std::int64_t lastUsed;          // the frame it was last drawn in
        double lastSeen;                // and when, by the cache's clock (later: made ahead, kept till then)
        SDL_Surface* source = nullptr;  // its pixels, kept once it has been baked from
    };
    struct Family {
        std::vector<Entry> entries;
        bool failed = false;
        bool baked = false;     // turned or tinted pictures of another family
        bool scrolled = false;  // asked for ahead: made on workers only
        double scrolledSeen = 0;
    };
    using Key = std::tuple<std::string, int, int>;
    struct Job {
        Key key;
        SDL_Surface* surface = nullptr;
        // A bake: the plain picture's pixels (null: made first) and the look, its turn in steps.
        const SDL_Surface* source = nullptr;
        SDL_Surface* madeSource = nullptr;
        Look look;
    };
    struct AheadAsk {
        Key key;
        float priority;  // lower first
    };

    void Sweep(const std::function<bool(const Entry&)>& goes);
    void Sweep(const std::function<bool(const Family&, const Entry&)>& goes);
    static Entry* Exact(Family& f, int w, int h);
    // A larger texture standing in; `shaped`: only one of the same proportions.
    static Entry* Borrow(Family& f, int w, int h, bool shaped);
    static Entry* Largest(Family& f, int w, int h, bool shaped);
    bool Shaped(const std::string& family) const { return shaped_ && shaped_(family); }
    // A bake's family name: the plain family and the look, its turn in whole steps.
    static std::string BakedName(const std::string& family, int w, int h, const Look& look);
    void KeepBakesBounded();
    // Drops at least `over` pixels of textures not drawn this frame (only baked ones if asked),
    // the longest unused first; those made ahead for what is to come stay.
    void DropLongestUnused(double over, bool bakedOnly);
    // `small`: quick jobs, done on this thread.
    void Make(std::vector<Job>& jobs, bool small = false);
    // `keepSeconds` longer than usual for prewarmed textures, which may wait a while to be drawn.
    void Store(Job& job, double keepSeconds = 0);
    double Now() const;  // seconds since the cache was made

    SDL_Renderer* renderer_;
    Maker maker_;
    bool parallel_;
    Forget forget_;
    std::function<bool(const std::string&)> shaped_;
    std::map<std::string, Family> families_;
    std::vector<Key> tickets_;
    std::vector<std::pair<int, int>> rests_;  // each ticket's rest size, 0 x 0 for none
    std::vector<Found> found_;
    // How many frames in a row each size has been asked for: a steady size earns an exact texture.
    std::map<Key, std::pair<std::int64_t, int>> steady_;
    std::map<Key, std::pair<std::int64_t, int>> bakeSteady_;  // the same for plain pictures baked
    std::vector<Key> prewarm_;
    std::vector<AheadAsk> askedAhead_;
    std::map<std::string, float> lastDistance_;                  // each scrolled family's distance last frame
    std::map<std::string, std::pair<std::string, Look>> bakes_;  // a baked family's plain one and look
    bool waitAhead_ = false;
    std::map<Key, std::future<SDL_Surface*>> ahead_;  // being made on a worker
    std::int64_t frame_ = 0;
    std::chrono::steady_clock::time_point born_ = std::chrono::steady_clock::now();
    double lastSweep_ = 0;
    bool complete_ = true;
    bool settled_ = true;
    double spareBudgetMs_ = 4.0;
    std::uint32_t pixelFormat_ = 0;  // SDL_PIXELFORMAT_UNKNOWN: as made
    double bakedPixels_ = 0;         // in baked textures altogether
    double pixels_ = 0;              // in all textures
    double budgetPixels_ = 0;
    std::int64_t madeForFrames_ = 0;
};
