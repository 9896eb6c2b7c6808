// The windowed backend: an SDL2 window with a vsynced renderer, pointer and back-key input, and one
// draw list of world sprites and UI canvases ordered by sorting layer and order, with pictures
// rasterised from SVG and labels from TrueType at the window's own pixel size.
#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"

struct SDL_Window;
struct SDL_Rect;
struct DrawItem;
struct SDL_Renderer;
struct SDL_Texture;
struct UiElement;
class SvgLibrary;
class SdlText;
class TextureCache;

class SdlBackend : public InputSource, public Renderer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens a resizable portrait 9:16 window that fits the screen (720 x 1280 without a screen, or
    // TAPFALL_WINDOW=WxH) and shows a first, empty frame at once. False (with a log line) on failure.
    bool Open(const std::string& title);
    // Before Open: the window's size in pixels (--window WxH; not remembered) and fullscreen.
    void RequestWindow(int width, int height, bool fullscreen);
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // The window's place and size as the display server has them, in screen points; SDL's own
    // answer where it cannot say.
    SDL_Rect RealWindowRect() const;

    bool Poll(InputState& state) override;
    void Draw(World& world) override;

    // The next drawn frame is also written to `path` as a PNG; screenshotTaken() tells the outcome.
    void RequestScreenshot(const std::string& path) { screenshotPath_ = path; }
    bool screenshotTaken() const { return screenshotTaken_; }
    // Without it frames follow each other as fast as they are drawn (scripted runs, screenshots).
    void SetPacing(bool paced) { paced_ = paced; }
    // Milliseconds a frame may spend sharpening pictures and making them ahead (after Open). Runs
    // that compare frames give it all the time it takes, so a frame does not depend on the machine.
    void SetSpareBudget(double ms);
    void SetFontPaths(const std::string& regular, const std::string& bold);

    // Where the window stands on the desktop and its size, in screen points.
    SDL_Rect windowPlace() const;
    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    // When the first frame was on screen, and when the current scene was first drawn with all its art.
    std::optional<TimePoint> firstFrameAt() const { return firstFrameAt_; }
    std::optional<TimePoint> artReadyAt() const { return artReadyAt_; }
    // Whether the last frame drawn had all its pictures and labels.
    bool lastFrameComplete() const { return lastFrameComplete_; }

    // Whether drawing the same scene again could show something new: the last frame changed the
    // screen, or its pictures are still being made or sharpened. When not, the loop may wait.
    bool wantsNextFrame() const { return changed_ || !texturesSettled_; }
    // Sleeps until the player or the window does something, or `seconds` have passed.
    void WaitForInput(double seconds);
    // What the last frame cost the renderer, for benchmarks and timing reports.
    struct FrameStats {
        bool presented = false;    // anything on screen changed
        int copies = 0;            // textures, rectangles and triangle fans drawn
        double coveredPixels = 0;  // the pixels those covered, inside the redrawn area
        double redrawnPixels = 0;  // the area that was drawn again
    };
    const FrameStats& lastFrameStats() const { return stats_; }
    long presentedFrames() const { return presentedFrames_; }
    // Megabytes held in textures, for timing reports: pictures (baked ones among them), labels and
    // the kept static layers.
    struct TextureMemory {
        double pictures = 0, baked = 0, labels = 0, layers = 0;
    };
    TextureMemory textureMemory() const;
    // Pictures and labels made so far because a frame asked for them, not prepared beforehand.
    std::int64_t texturesMadeForFrames() const;
    std::int64_t picturesMadeForFrames() const;
    // Whether a screen, once drawn whole, makes the pictures of the dialogs it may open beforehand.
    void SetPrepareLikely(bool on) { prepareLikely_ = on; }

private:
    struct Frame;
    struct Shown;
    void UpdateSize();
    void SyncCamera() const;
    void Gather(World& world, Frame& frame);
    void GatherMargins(World& world, Frame& frame);
    void GatherUi(const std::vector<UiElement>& ui, int screenH, bool margins, Frame& frame);
    SDL_Color MarginColor() const;
    bool Boxed() const { return viewport_.w != windowPixelW_ || viewport_.h != windowPixelH_; }
    // Window keys (fullscreen); true when the key was one of them.
    bool WindowKey(int key, int mods);
    // The keys that play: arrows (held ones repeat), Enter or Space, Tab.
    static void PlayKey(int key, int mods, bool repeat, InputState::Keys& keys);
    void PlaceWindow(bool headless, SDL_Rect& place);
    void NoteWindowPlace();
    void RememberWindow();
    // Fullscreen by hand where no window manager would act on SDL's request: a borderless window
    // over the display, then back to the place it had.
    void CoverDisplay(bool on);
    void Render(const Frame& frame);
    void RenderItem(const DrawItem& d);
    void RenderUnclipped(const DrawItem& d);
    // Only what changed since the last frame is drawn again, where the screen keeps its pixels
    // between frames (the software renderer); the rectangles to redraw and show, none when
    // nothing changed, the whole window when everything must be drawn.
    std::vector<SDL_Rect> Changed(const std::vector<Shown>& now);
    void Redraw(const Frame& frame, const std::vector<Shown>& now, const std::vector<SDL_Rect>& areas);
    void Show(const std::vector<SDL_Rect>& areas);
    // Items at the bottom of the draw list that have not changed for a while (backdrop, board
    // frame, floor) are drawn once into one picture, which later frames copy instead.
    void KeepStaticLayers(const std::vector<Shown>& now);
    void DropStaticLayers();
    void Prewarm(World& world);
    // Whether a picture w x h centred at (cx, cy) (window pixels, y down) shows nothing on the screen.
    bool OffScreen(float cx, float cy, float w, float h, bool turned) const;
    void PrepareLikely(World& world);
    bool SaveScreenshot(const std::string& path);
    void Pace();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool paced_ = true;
    double minFrameSeconds_ = 1.0 / 60.0;
    TimePoint lastPresent_{};
    int pixelW_ = 0, pixelH_ = 0;              // the letterboxed viewport the game draws in
    int windowPixelW_ = 0, windowPixelH_ = 0;  // the whole window
    std::optional<SDL_Rect> areaClip_;         // the area being redrawn, while it is
    SDL_Rect viewport_{0, 0, 0, 0};
    int requestedW_ = 0, requestedH_ = 0;
    bool startFullscreen_ = false, fullscreen_ = false;
    bool coveringDisplay_ = false;                   // fullscreen by hand, without a window manager
    bool remember_ = false;                          // the window's place is kept for the next game
    SDL_Rect windowed_{0, 0, 0, 0};                  // its place when last not fullscreen
    float pointScaleX_ = 1.0f, pointScaleY_ = 1.0f;  // drawable pixels per window point (high-DPI)

    std::unique_ptr<SvgLibrary> svg_;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<TextureCache> pictures_;
    std::unique_ptr<TextureCache> labels_;

    std::string screenshotPath_;
    bool screenshotTaken_ = false;
    std::optional<TimePoint> firstFrameAt_, artReadyAt_;
    std::string scene_;  // the scene whose art readiness is tracked
    bool sceneReady_ = false;
    std::int64_t sceneFrame_ = 0;  // the picture cache's frame when the scene began  // drawn complete once: its hidden
                                   // parts are then prewarmed
    // In the background while minimised or out of focus; a change is reported once.
    bool minimised_ = false, unfocused_ = false, background_ = false;
    bool lastFrameComplete_ = false;
    long long primaryFinger_ = -1;  // the touch that drives the pointer; others are ignored
    std::string lastError_;         // a failing frame is reported once, not sixty times a second

    bool software_ = false;    // the window's own pixels are drawn into and kept between frames
    bool alwaysFull_ = false;  // TAPFALL_FULL_REDRAW=1: every changed frame is drawn whole
    bool fullRedraw_ = true;   // the next frame is drawn whole (first frame, new size)
    bool changed_ = true;
    bool prepareLikely_ = true;
    bool preparing_ = false;  // gathering what is not shown: prewarmed, not wanted
    bool texturesSettled_ = false;
    std::vector<Shown> shown_;  // the last frame on screen
    size_t head_ = 0;           // how many items this frame begins with unchanged since the last
    SDL_Texture* layers_ = nullptr;
    size_t layerCount_ = 0;  // the items drawn into layers_
    size_t steadyHead_ = 0;  // the fewest unchanged leading items over steadyFrames_ frames
    int steadyFrames_ = 0;
    FrameStats stats_;
    long presentedFrames_ = 0;
};
