// The windowed backend: an SDL2 window with a vsynced renderer, pointer and back-key input,
// and sprites drawn from SVG rasterised at the window's own pixel size.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlBackend : public InputSource, public Renderer {
public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens a portrait 9:16 window that fits the screen. Returns false (with a log line) on failure.
    bool Open(const std::string& title);

    bool Poll(InputState& state) override;
    void Draw(World& world) override;

    // The next drawn frame is also written to `path` as a PNG; screenshotTaken() tells the outcome.
    void RequestScreenshot(const std::string& path) { screenshotPath_ = path; }
    bool screenshotTaken() const { return screenshotTaken_; }
    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }

private:
    SDL_Texture* TextureFor(const std::string& path, int w, int h);
    void UpdateSize();
    bool SaveScreenshot(const std::string& path);
    std::string screenshotPath_;
    bool screenshotTaken_ = false;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int pixelW_ = 0, pixelH_ = 0;
    float pointScale_ = 1.0f;  // drawable pixels per window point (high-DPI screens)
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures_;
};
