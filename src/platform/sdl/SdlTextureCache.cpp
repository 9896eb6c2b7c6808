#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <set>
#include <thread>

#include "platform/Log.h"

namespace {
constexpr int kMaxSide = 4096;
constexpr int kSteadyFrames = 3;    // a size asked for this many frames in a row is at rest
constexpr int kMaxBorrowRatio = 4;  // a texture up to this much larger may stand in for a request
// Kept by the clock, not by frames drawn: a resting screen draws hardly any.
constexpr double kKeepSeconds = 10;  // unused this long, a texture goes
// A large picture (a tile of the map's scenery) costs a megabyte or more: it goes after a second
// off the screen, so a long scroll holds only the tiles around where it is.
constexpr double kKeepLargeSeconds = 1;
constexpr double kKeepPrewarmedSeconds = 60;  // made ahead: it may wait a while to be drawn
constexpr int kLargePixels = 256 * 1024;
constexpr double kSweepSeconds = 0.5;
constexpr size_t kMostAhead = 256;      // pictures asked for ahead in one frame
constexpr size_t kMostAheadAtOnce = 3;  // being made ahead at the same time
constexpr double kUnboundedMs = 1000;   // a spare budget this large waits for work ahead

// The next size of a series in steps of the square root of two, so a size that changes every frame
// (a scale tween) makes a handful of textures rather than one per frame.
int BucketUp(int n) {
    double s = 8.0;
    while (s < n) s *= 1.41421356;
    return int(std::ceil(s));
}

std::tuple<int, int> Bucketed(int w, int h) {
    const int m = std::max(w, h);
    const double f = double(BucketUp(m)) / double(m);
    return {std::min(kMaxSide, int(std::ceil(w * f))), h > 0 ? std::min(kMaxSide, int(std::ceil(h * f))) : 0};
}

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Maker maker, bool parallel, Forget forget)
    : renderer_(renderer), maker_(std::move(maker)), parallel_(parallel), forget_(std::move(forget)) {}

TextureCache::~TextureCache() {
    for (auto& [key, pending] : ahead_)
        if (SDL_Surface* surface = pending.get()) SDL_FreeSurface(surface);
    for (auto& [name, f] : families_)
        for (auto& e : f.entries) SDL_DestroyTexture(e.texture);
}

int TextureCache::Want(const std::string& family, int w, int h, int restW, int restH) {
    w = std::clamp(w, 1, kMaxSide);
    h = h <= 0 ? 0 : std::min(h, kMaxSide);
    tickets_.emplace_back(family, w, h);
    // Only a rest size larger than the request and not so large it could not stand in for it.
    const bool rest = restW > w && restW <= kMaxBorrowRatio * w && restW <= kMaxSide && (h == 0 || restH >= h);
    rests_.emplace_back(rest ? restW : 0, rest ? std::min(restH, kMaxSide) : 0);
    return int(tickets_.size()) - 1;
}

TextureCache::Entry* TextureCache::Exact(Family& f, int w, int h) {
    for (auto& e : f.entries)
        if (e.reqW == w && e.reqH == h) return &e;
    return nullptr;
}

TextureCache::Entry* TextureCache::Largest(Family& f) {
    if (f.entries.empty()) return nullptr;
    return &*std::max_element(f.entries.begin(), f.entries.end(),
                              [](const Entry& a, const Entry& b) { return a.reqW < b.reqW; });
}

TextureCache::Entry* TextureCache::Borrow(Family& f, int w, int h) {
    Entry* best = nullptr;
    for (auto& e : f.entries) {
        if (e.reqW < w || e.reqH < h || e.reqW > kMaxBorrowRatio * w) continue;
        if (!best || std::int64_t(e.reqW) * std::max(1, e.reqH) < std::int64_t(best->reqW) * std::max(1, best->reqH))
            best = &e;
    }
    return best;
}

void TextureCache::Make(std::vector<Job>& jobs) {
    auto run = [this](Job& job) {
        try {
            job.surface = maker_(std::get<0>(job.key), std::get<1>(job.key), std::get<2>(job.key));
        } catch (...) {
            job.surface = nullptr;
        }
    };
    if (jobs.empty()) return;
    // Asked once: the answer comes from a file in /sys, read again on every call.
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = parallel_ ? std::min<size_t>(jobs.size(), cores) : 1;
    if (workers <= 1) {
        for (auto& j : jobs) run(j);
        return;
    }
    std::atomic<size_t> next{0};
    auto loop = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) run(jobs[i]);
    };
    std::vector<std::thread> threads;
    try {
        for (size_t i = 1; i < std::min<size_t>(workers, 8); ++i) threads.emplace_back(loop);
    } catch (const std::exception&) {
        // No threads to spare: the ones started and this one finish the work.
    }
    loop();
    for (auto& t : threads) t.join();
}

double TextureCache::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - born_).count();
}

void TextureCache::Store(Job& job, double keepSeconds) {
    auto& [name, w, h] = job.key;
    Family& f = families_[name];
    // In the order of the window's own pixels, so drawing takes SDL's fast blending copy rather than
    // one that swaps channels on every pixel.
    if (job.surface && pixelFormat_ != SDL_PIXELFORMAT_UNKNOWN && job.surface->format->format != pixelFormat_)
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(job.surface, pixelFormat_, 0)) {
            SDL_FreeSurface(job.surface);
            job.surface = converted;
        }
    SDL_Texture* tex = job.surface ? SDL_CreateTextureFromSurface(renderer_, job.surface) : nullptr;
    if (!tex) {
        // One size failing (too large for the renderer) does not condemn a family already drawn.
        if (f.entries.empty()) f.failed = true;
        if (job.surface) Log::Warning("cannot upload a texture for " + name + ": " + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        f.entries.push_back({w, h, tex, job.surface->w, job.surface->h, frame_, Now() + keepSeconds});
    }
    if (job.surface) SDL_FreeSurface(job.surface);
    job.surface = nullptr;
}

void TextureCache::Resolve() {
    std::vector<Job> urgent;
    std::vector<Key> sharpen, toRest;
    std::set<Key> queued, seen;
    // Pictures made ahead on a worker: those done are stored, and one now needed is waited for
    // rather than made twice.
    std::set<Key> wanted(tickets_.begin(), tickets_.end());
    for (auto it = ahead_.begin(); it != ahead_.end();) {
        const bool done = it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!done && !wanted.count(it->first) && !waitAhead_) {
            ++it;
            continue;
        }
        Job job{it->first, it->second.get()};
        Store(job);
        it = ahead_.erase(it);
    }
    auto addUrgent = [&](Key k) {
        if (queued.insert(k).second) urgent.push_back({std::move(k)});
    };
    for (size_t t = 0; t < tickets_.size(); ++t) {
        const Key& key = tickets_[t];
        if (!seen.insert(key).second) continue;
        const auto& [name, w, h] = key;
        Family& f = families_[name];
        if (f.failed || Exact(f, w, h)) continue;
        auto& [last, run] = steady_[key];
        run = last == frame_ - 1 ? run + 1 : 1;
        last = frame_;
        const bool steady = run >= kSteadyFrames;
        const auto [restW, restH] = rests_[t];
        if (!steady && restW > 0 && !Borrow(f, w, h)) {
            // On its way to its rest size: that size is made ahead on a worker, ready a frame or a
            // few later; meanwhile a small stand-in (cheap while the thing is small) or the largest
            // there is, drawn a little larger.
            const Key restKey{name, restW, restH};
            if (!Exact(f, restW, restH) && queued.insert(restKey).second) toRest.push_back(restKey);
            if (f.entries.empty()) {
                auto [bw, bh] = Bucketed(w, h);
                addUrgent({name, bw, bh});
            }
        } else if (f.entries.empty()) {
            addUrgent(key);
        } else if (Borrow(f, w, h)) {
            if (steady) sharpen.push_back(key);
        } else if (!steady && Largest(f)->reqW * 100 >= w * 85) {
            // A little short for a moment (a spring overshooting its rest): drawn a little larger.
        } else if (steady) {
            addUrgent(key);
        } else {
            auto [bw, bh] = Bucketed(w, h);
            if (!Exact(f, bw, bh)) addUrgent({name, bw, bh});
        }
    }
    Make(urgent);
    for (auto& j : urgent) Store(j);

    // Spare time: the rest sizes of things on their way there, exact textures for sizes at rest,
    // then the prewarm queue.
    const auto t0 = std::chrono::steady_clock::now();
    if (parallel_) {
        askedAhead_.insert(askedAhead_.begin(), toRest.begin(), toRest.end());
    } else {
        // A maker for one thread only (the fonts): in this frame's spare time.
        for (const Key& key : toRest) {
            if (MsSince(t0) > spareBudgetMs_) break;
            std::vector<Job> one{{key}};
            Make(one);
            Store(one[0]);
        }
    }
    for (const Key& key : askedAhead_) {
        if (ahead_.size() >= kMostAheadAtOnce || !parallel_) break;
        Family& f = families_[std::get<0>(key)];
        if (f.failed || Exact(f, std::get<1>(key), std::get<2>(key)) || ahead_.count(key)) continue;
        // Off the game thread altogether: the maker is safe to call from any thread.
        ahead_.emplace(key, std::async(std::launch::async, [maker = maker_, key]() -> SDL_Surface* {
                           try {
                               return maker(std::get<0>(key), std::get<1>(key), std::get<2>(key));
                           } catch (...) {
                               return nullptr;
                           }
                       }));
    }
    askedAhead_.clear();  // asked again next frame while still near
    waitAhead_ = false;
    // Given all the time there is (runs that compare frames), work ahead is done within the frame
    // too, so what a frame draws does not depend on how fast the workers were.
    if (spareBudgetMs_ >= kUnboundedMs) {
        for (auto& [key, pending] : ahead_) {
            Job job{key, pending.get()};
            Store(job);
        }
        ahead_.clear();
    }
    for (const Key& key : sharpen) {
        if (MsSince(t0) > spareBudgetMs_) break;
        std::vector<Job> one{{key}};
        Make(one);
        Store(one[0]);
    }
    size_t done = 0;
    while (done < prewarm_.size() && MsSince(t0) <= spareBudgetMs_) {
        const Key key = prewarm_[done++];
        const auto& [name, w, h] = key;
        auto it = families_.find(name);
        if (it != families_.end() && (it->second.failed || Exact(it->second, w, h))) continue;
        std::vector<Job> one{{key}};
        Make(one);
        Store(one[0], kKeepPrewarmedSeconds);
    }
    prewarm_.erase(prewarm_.begin(), prewarm_.begin() + long(done));

    found_.assign(tickets_.size(), {});
    const double now = Now();
    complete_ = true;
    settled_ = prewarm_.empty() && ahead_.empty();
    for (size_t i = 0; i < tickets_.size(); ++i) {
        const auto& [name, w, h] = tickets_[i];
        Family& f = families_[name];
        if (f.failed) continue;
        Entry* e = Exact(f, w, h);
        if (!e) settled_ = false;
        if (!e) e = Borrow(f, w, h);
        if (!e) e = Largest(f);
        if (!e) {
            complete_ = false;
            continue;
        }
        e->lastUsed = std::max(e->lastUsed, frame_);
        e->lastSeen = std::max(e->lastSeen, now);
        found_[i] = {e->texture, e->width, e->height, e->reqW, e->reqH};
    }
}

TextureCache::Found TextureCache::Get(int ticket) const {
    return ticket >= 0 && size_t(ticket) < found_.size() ? found_[size_t(ticket)] : Found{};
}

void TextureCache::Ahead(const std::string& family, int w, int h) {
    w = std::clamp(w, 1, kMaxSide);
    h = h <= 0 ? 0 : std::min(h, kMaxSide);
    auto it = families_.find(family);
    if (it != families_.end()) {
        if (it->second.failed) return;
        if (Entry* e = Exact(it->second, w, h)) {
            e->lastSeen = std::max(e->lastSeen, Now());  // still near: kept
            return;
        }
    }
    if (askedAhead_.size() < kMostAhead) askedAhead_.emplace_back(family, w, h);
}

void TextureCache::Prewarm(const std::string& family, int w, int h) {
    w = std::clamp(w, 1, kMaxSide);
    h = h <= 0 ? 0 : std::min(h, kMaxSide);
    prewarm_.emplace_back(family, w, h);
}

size_t TextureCache::textureCount() const {
    size_t n = 0;
    for (auto& [name, f] : families_) n += f.entries.size();
    return n;
}

void TextureCache::DropUnusedSince(std::int64_t frame) {
    // Made ahead for what is still to come (a hidden page): kept.
    const double now = Now();
    Sweep([frame, now](const Entry& e) { return e.lastUsed < frame && e.lastSeen <= now; });
}

void TextureCache::Sweep(const std::function<bool(const Entry&)>& goes) {
    for (auto it = families_.begin(); it != families_.end();) {
        auto& entries = it->second.entries;
        for (auto e = entries.begin(); e != entries.end();) {
            if (goes(*e)) {
                SDL_DestroyTexture(e->texture);
                e = entries.erase(e);
            } else {
                ++e;
            }
        }
        if (entries.empty() && !it->second.failed) {
            if (forget_) forget_(it->first);
            it = families_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::EndFrame() {
    tickets_.clear();
    rests_.clear();
    found_.clear();
    ++frame_;
    const double now = Now();
    if (now - lastSweep_ < kSweepSeconds) return;
    lastSweep_ = now;
    for (auto it = steady_.begin(); it != steady_.end();)
        it = it->second.first < frame_ - 1 ? steady_.erase(it) : std::next(it);
    Sweep([now](const Entry& e) {
        const bool large = e.width * e.height >= kLargePixels;
        return e.lastSeen < now - (large ? kKeepLargeSeconds : kKeepSeconds);
    });
}
