/*
 * Turns SVG files and named rounded rectangles into SDL surfaces at the pixel size asked for.
 * Loading reads a file once, finds its root tag and sizes, and keeps the result under a lock;
 * aspect queries and rasterising start from that kept entry. When only a part is wanted, or the
 * asked shape differs from the picture's own, rasterising builds a copy of the text with a new
 * root tag and hands that to SDL_image. Warnings are queued under a second lock and reach the log
 * only when flushed.
 */
#include "platform/sdl/SdlSvg.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
struct Attribute {
    std::string name;
    std::string value;
    size_t begin, end;  // the whole `name="value"` in the text
};

// Scans s[from, to), the inside of a tag without its brackets. The recorded span covers name,
// quotes and value, so callers can copy an attribute verbatim into a rewritten tag. A name without
// a quoted value gets an empty one.
std::vector<Attribute> Attributes(const std::string& s, size_t from, size_t to) {
    std::vector<Attribute> out;
    size_t i = from;
    while (i < to) {
        while (i < to && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        const size_t begin = i;
        while (i < to && s[i] != '=' && s[i] != '/' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::string name = s.substr(begin, i - begin);
        // A stray '=' or '/' gives an empty name; stepping over it keeps the loop moving forward.
        if (name.empty()) {
            ++i;
            continue;
        }
        while (i < to && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::string value;
        if (i < to && s[i] == '=') {
            ++i;
            while (i < to && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i < to && (s[i] == '"' || s[i] == '\'')) {
                const char quote = s[i++];
                const size_t v = i;
                while (i < to && s[i] != quote) ++i;
                value = s.substr(v, i - v);
                if (i < to) ++i;
            }
        }
        out.push_back({std::move(name), std::move(value), begin, i});
    }
    return out;
}

// A length in user units; 0 for what the rasteriser would not read as one (percentages).
float Length(const std::string& v) {
    char* end = nullptr;
    const float f = std::strtof(v.c_str(), &end);
    // "24px" gives 24, while "100%" gives 0, which lets Load fall back to the viewBox.
    if (end == v.c_str() || (end && *end == '%')) return 0;
    return f > 0 ? f : 0;
}
}  // namespace

const SvgLibrary::Doc& SvgLibrary::Load(const std::string& path) {
    std::lock_guard lock(mutex_);
    // The entry is made before the file is read, so a failed load is remembered too: later calls
    // return it with ok unset, without reading or warning again. The Doc lives on the heap and is
    // not changed once filled, so the returned reference can be read after the lock is gone.
    auto& slot = docs_[path];
    if (slot) return *slot;
    slot = std::make_unique<Doc>();
    Doc& d = *slot;
    const auto file = std::filesystem::path(Resources::AssetRoot()) / path;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Warn("cannot read picture " + path);
        return d;
    }
    std::ostringstream text;
    text << in.rdbuf();
    d.text = text.str();
    size_t at = 0;
    while ((at = d.text.find("<svg", at)) != std::string::npos) {
        // The name must end here, or a longer element name beginning with "<svg" would be taken
        // for the root.
        const char next = at + 4 < d.text.size() ? d.text[at + 4] : '\0';
        if (std::isspace(static_cast<unsigned char>(next)) || next == '>') break;
        at += 4;
    }
    if (at == std::string::npos) {
        Warn("picture " + path + " has no <svg> element");
        return d;
    }
    size_t end = at + 4;
    // Quotes are tracked because a '>' inside an attribute value does not end the tag.
    for (char quote = 0; end < d.text.size(); ++end) {
        const char c = d.text[end];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    if (end >= d.text.size()) {
        Warn("picture " + path + " has a broken <svg> tag");
        return d;
    }
    // For a self-closing tag the end moves before the '/', so attributes inserted at tagEnd still
    // land inside the tag.
    if (end > at && d.text[end - 1] == '/') --end;
    d.tagBegin = at;
    d.tagEnd = end;
    float vw = 0, vh = 0;
    for (const auto& a : Attributes(d.text, at + 4, end)) {
        if (a.name == "width") d.width = Length(a.value);
        if (a.name == "height") d.height = Length(a.value);
        if (a.name == "viewBox") {
            std::string v = a.value;
            for (char& c : v)
                if (c == ',') c = ' ';
            std::istringstream nums(v);
            float x, y;
            nums >> x >> y >> vw >> vh;
            // Fewer than four readable numbers count as no viewBox at all.
            if (!nums) x = y = vw = vh = 0;
            d.boxX = x;
            d.boxY = y;
        }
    }
    // One unusable side replaces both: width="100%" height="50" with viewBox "0 0 24 12" gives 24
    // x 12. Without a viewBox both become 0, and the entry is still ok, so users of the size must
    // check it.
    if (d.width <= 0 || d.height <= 0) {
        d.width = vw;
        d.height = vh;
    }
    // The box is in the drawing's own coordinates, which parts are cut from; without a viewBox
    // these are the same as the size.
    d.boxW = vw > 0 && vh > 0 ? vw : d.width;
    d.boxH = vw > 0 && vh > 0 ? vh : d.height;
    d.ok = true;
    return d;
}

void SvgLibrary::Warn(std::string line) {
    std::lock_guard lock(warningsMutex_);
    warnings_.push_back(std::move(line));
}

void SvgLibrary::FlushWarnings() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(warningsMutex_);
        // Taking the whole queue in one swap keeps the lock short, and the log is written without
        // holding it.
        lines.swap(warnings_);
    }
    for (auto& l : lines) Log::Warning(l);
}

float SvgLibrary::Aspect(const std::string& path) {
    if (const auto part = ParsePicturePart(path)) {
        const Doc& d = Load(part->file);
        // Part sizes are fractions of the picture: the left half of a 200 x 100 picture gives 100
        // / 100 = 1.
        return d.ok && d.width > 0 && d.height > 0 ? (part->width * d.width) / (part->height * d.height) : 1.0f;
    }
    const Doc& d = Load(path);
    return d.ok && d.width > 0 && d.height > 0 ? d.width / d.height : 1.0f;
}

namespace {
const char* const kRoundedShape = "shape:rounded:";

// A made picture rather than a file: a white rounded rectangle that fills the asked size exactly.
// Whether SDL_image, keeping the picture's own aspect within w x h, fills exactly w x h pixels.
bool OwnAspectFits(float ownW, float ownH, int w, int h) {
    // A 100 x 50 picture asked for at 200 x 101 scales by 2 and comes out 100 high, one pixel
    // short, so it does not fit. Both own sides must be above 0.
    const float scale = std::min(float(w) / ownW, float(h) / ownH);
    return std::abs(ownW * scale - float(w)) < 0.01f && std::abs(ownH * scale - float(h)) < 0.01f;
}

SDL_Surface* RasteriseRounded(const std::string& path, int width, int height) {
    char* rest = nullptr;
    float asked = std::strtof(path.c_str() + std::strlen(kRoundedShape), &rest);
    // The number after '@' is the width the radius was given for: "shape:rounded:12@300" drawn 600
    // wide gets a radius of 24.
    if (rest && *rest == '@')
        if (const long at = std::strtol(rest + 1, nullptr, 10); at > 0) asked *= float(width) / float(at);
    // Half the shorter side is the largest radius that fits; a 600 x 40 shape stops at 20.
    const float radius = std::clamp(asked, 0.0f, 0.5f * float(std::min(width, height)));
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\"><rect x=\"0\" y=\"0\" width=\"" << width
        << "\" height=\"" << height << "\" rx=\"" << radius << "\" ry=\"" << radius << "\" fill=\"#ffffff\"/></svg>";
    const std::string text = svg.str();
    // SDL reads this memory in place, so the string must outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surf;
}
}  // namespace

std::string RoundedShapePath(float radius, int width) {
    // Whole pixels: a popup springing open asks for a new radius every frame otherwise.
    const std::string path = kRoundedShape + std::to_string(std::max(0, int(std::lround(radius))));
    return width > 0 ? path + "@" + std::to_string(width) : path;
}

bool IsRoundedShapePath(const std::string& path) { return path.rfind(kRoundedShape, 0) == 0; }

SDL_Surface* SvgLibrary::Rasterise(const std::string& path, int width, int height) {
    if (path.rfind(kRoundedShape, 0) == 0) return RasteriseRounded(path, width, height);
    const auto part = ParsePicturePart(path);
    const Doc& d = Load(part ? part->file : path);
    // Load has already queued the reason, so nothing more is reported here.
    if (!d.ok) return nullptr;
    std::string stretched;
    const std::string* text = &d.text;
    if (part) {
        if (d.boxW <= 0 || d.boxH <= 0 || height <= 0) return nullptr;
        // The part's box is the view: only what lies in it is drawn, stretched to the asked size.
        std::string tag = "<svg";
        for (const auto& a : Attributes(d.text, d.tagBegin + 4, d.tagEnd)) {
            if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio" || a.name == "viewBox")
                continue;
            tag += " " + d.text.substr(a.begin, a.end - a.begin);
        }
        std::ostringstream box;
        // The default six digits could shift the box of a small part; nine carry a float exactly.
        box.precision(9);
        box << " width=\"" << width << "\" height=\"" << height << "\" preserveAspectRatio=\"none\" viewBox=\""
            << d.boxX + part->x * d.boxW << ' ' << d.boxY + part->y * d.boxH << ' ' << part->width * d.boxW << ' '
            << part->height * d.boxH << '"';
        stretched = d.text.substr(0, d.tagBegin) + tag + box.str() + d.text.substr(d.tagEnd);
        text = &stretched;
    } else if (d.width > 0 && d.height > 0 && height > 0 && !OwnAspectFits(d.width, d.height, width, height)) {
        // SDL_image keeps a picture's own aspect; a different one needs the root tag to say "stretch me".
        // Even a slightly different one: a picture a few pixels short of its place is drawn scaled,
        // which is blurred and costs many times an exact copy.
        std::string tag = "<svg";
        bool viewBox = false;
        for (const auto& a : Attributes(d.text, d.tagBegin + 4, d.tagEnd)) {
            if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio") continue;
            if (a.name == "viewBox") viewBox = true;
            tag += " " + d.text.substr(a.begin, a.end - a.begin);
        }
        tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
               "\" preserveAspectRatio=\"none\"";
        // Without a viewBox the new width and height would only resize the canvas, not scale the
        // drawing, so the picture's own size becomes the view.
        if (!viewBox) {
            std::ostringstream vb;
            vb << " viewBox=\"0 0 " << d.width << ' ' << d.height << '"';
            tag += vb.str();
        }
        // The new tag goes into a copy, since the kept text serves every other size and part.
        stretched = d.text.substr(0, d.tagBegin) + tag + d.text.substr(d.tagEnd);
        text = &stretched;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(text->data(), int(text->size()));
    if (!rw) return nullptr;
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!surf) Warn("cannot rasterise picture " + path + ": " + IMG_GetError());
    return surf;
}
