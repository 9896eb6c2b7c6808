// SVG pictures from the asset folder, rasterised by SDL2_image at any pixel size. A picture asked for
// at another aspect than its own is stretched to fill it, as sprites and UI images are.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;

// The picture path of a white rounded rectangle with corners of `radius` pixels when it is `width`
// pixels wide, drawn at any size (its corners scale with it; without a width they stay `radius`).
std::string RoundedShapePath(float radius, int width = 0);
bool IsRoundedShapePath(const std::string& path);

class SvgLibrary {
public:
    // Safe from several threads at once. Null (and one log line per picture) when it cannot be drawn.
    SDL_Surface* Rasterise(const std::string& path, int width, int height);
    // The picture's own width over height; 1 when unknown.
    float Aspect(const std::string& path);
    // Writes the warnings of pictures that could not be drawn; the log is the main thread's.
    void FlushWarnings();

private:
    struct Doc {
        bool ok = false;
        std::string text;
        float width = 0, height = 0;                   // its own box
        float boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // its view box (its own box when it has none)
        size_t tagBegin = 0, tagEnd = 0;               // the root <svg ...> tag, '>' excluded
    };
    const Doc& Load(const std::string& path);
    void Warn(std::string line);

    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Doc>> docs_;  // read once; addresses stay put
    std::mutex warningsMutex_;
    std::vector<std::string> warnings_;
};
