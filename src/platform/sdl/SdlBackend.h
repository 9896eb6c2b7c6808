// The windowed backend: an SDL2 window with a vsynced renderer, pointer and back-key input, and one
// draw list of world sprites and UI canvases ordered by sorting layer and order, with pictures
// rasterised from SVG and labels from TrueType at the window's own pixel size.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/Backend.h"

#include <SDL_rect.h>
#include <SDL_pixels.h>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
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

    bool Poll(InputState& state) override;
    void Draw(World& world) override;

    // The next drawn frame is also written to `path` as a PNG; screenshotTaken() tells the outcome.
    void RequestScreenshot(const std::string& path) { screenshotPath_ = path; }
    bool screenshotTaken() const { return screenshotTaken_; }
    // Without it frames follow each other as fast as they are drawn (scripted runs, screenshots).
    void SetPacing(bool paced) { paced_ = paced; }
    void SetFontPaths(const std::string& regular, const std::string& bold);

    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    // When the first frame was on screen, and when the current scene was first drawn with all its art.
    std::optional<TimePoint> firstFrameAt() const { return firstFrameAt_; }
    std::optional<TimePoint> artReadyAt() const { return artReadyAt_; }
    // A change of the app's background state since the last call (minimised, restored).
    std::optional<bool> TakePauseChange();

private:
    struct Frame;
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
    void Render(const Frame& frame);
    void Prewarm(World& world);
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
    SDL_Rect viewport_{0, 0, 0, 0};
    int requestedW_ = 0, requestedH_ = 0;
    bool startFullscreen_ = false, fullscreen_ = false;
    bool remember_ = false;         // the window's place is kept for the next game
    SDL_Rect windowed_{0, 0, 0, 0};  // its place when last not fullscreen
    float pointScaleX_ = 1.0f, pointScaleY_ = 1.0f;  // drawable pixels per window point (high-DPI)

    std::unique_ptr<SvgLibrary> svg_;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<TextureCache> pictures_;
    std::unique_ptr<TextureCache> labels_;

    std::string screenshotPath_;
    bool screenshotTaken_ = false;
    std::optional<TimePoint> firstFrameAt_, artReadyAt_;
    std::string scene_;        // the scene whose art readiness is tracked
    bool sceneReady_ = false;  // drawn complete once: its hidden parts are then prewarmed
    std::optional<bool> pauseChange_;
    long long primaryFinger_ = -1;  // the touch that drives the pointer; others are ignored
    std::string lastError_;         // a failing frame is reported once, not sixty times a second
};
