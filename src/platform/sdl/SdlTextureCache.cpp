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

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
constexpr int kMaxSide = 4096;
constexpr int kSteadyFrames = 3;  // a size asked for this many frames in a row is at rest
// A spring lingers at the top of its overshoot: a size beyond its rest is at rest after longer.
constexpr int kSteadyOvershootFrames = 15;
constexpr float kMostOvershoot = 1.5f;
constexpr int kMaxBorrowRatio = 4;  // a texture up to this much larger may stand in for a request
// Kept by the clock, not by frames drawn: a resting screen draws hardly any.
constexpr double kKeepSeconds = 10;  // unused this long, a texture goes
// A large picture costs a megabyte or more, and a tile of the map's scenery (a picture asked for
// ahead) half of one: it goes after a second off the screen, so a long scroll (the map gliding to
// the level just played) holds only the tiles around where it is.
constexpr double kKeepLargeSeconds = 1;
constexpr double kKeepPrewarmedSeconds = 60;  // made ahead: it may wait a while to be drawn
constexpr double kAheadShareOfBudget = 0.5;
constexpr int kLargePixels = 256 * 1024;
constexpr double kSweepSeconds = 0.5;
constexpr size_t kMostAhead = 256;      // pictures asked for ahead in one frame
constexpr size_t kMostAheadAtOnce = 3;  // being made ahead at the same time
constexpr double kUnboundedMs = 1000;   // a spare budget this large waits for work ahead
// A coarse stand-in for a picture made ahead, a quarter of its size each way: drawn stretched while
// the sharp one is still being made (a fast fling), and made far further ahead as it is cheap.
constexpr int kStandInDivisor = 4;
constexpr int kStandInFromPixels = 32 * 1024;  // smaller pictures are quick enough as they are
constexpr float kSharpAheadScreens = 0.5f;     // sharp pictures this near; stand-ins up to three screens
// Baked looks: pictures up to this many pixels turned (a piece, a toy, a scrap of confetti); more
// than that costs more memory than the turn saves.
constexpr int kMostBakedPixels = 64 * 1024;
// A quarter turn fills its box with the picture's own pixels and no more: however large (a beam
// across the board), it costs the memory of the plain picture, where the slow way makes and
// zeroes a surface that large for every copy of every frame.
constexpr int kMostQuarterTurnedPixels = 512 * 1024;
// Only tinted: SDL's tinting copy costs a few times a plain one, not tens as its turn does, so only
// small pictures, drawn by the hundred (pieces, sparks), are worth a texture of their own.
constexpr int kMostTintedPixels = 16 * 1024;
constexpr int kBakesPerFrame = 64;  // asked for in one frame; the rest are drawn the slow way
constexpr double kBakeMs = 1.0;     // of a frame spent baking at most

// The next size of a series in steps of the square root of two, so a size that changes every frame
// (a scale tween) makes a handful of textures rather than one per frame.
int BucketUp(int n) {
    double s = 8.0;
    while (s < n) s *= 1.41421356;
    return int(std::ceil(s));
}

// Scales both sides by one factor, so the aspect is kept apart from rounding and the size limit:
// 100 x 50 becomes 128 x 64. A height of 0 stays 0. The larger side must be above zero, which the
// clamp in Want ensures.
std::tuple<int, int> Bucketed(int w, int h) {
    const int m = std::max(w, h);
    const double f = double(BucketUp(m)) / double(m);
    return {std::min(kMaxSide, int(std::ceil(w * f))), h > 0 ? std::min(kMaxSide, int(std::ceil(h * f))) : 0};
}

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

constexpr double kPi = 3.14159265358979;

// The cores this process may run on (a process pinned to two has two, whatever the machine has).
unsigned UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void LowerThisThread() {
#ifdef __linux__
    // Linux gives each thread its own niceness.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

// The box a w x h picture turned by `radians` fills, with a pixel to spare on each side for its
// smoothed edge.
std::pair<int, int> TurnedBox(int w, int h, double radians) {
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    // A hair under: a quarter turn's box is exact, not a pixel wider from rounding. Each side as
    // odd or even as the picture's own, so the turned picture's centre falls where the plain one's
    // does once placed at whole pixels.
    auto side = [](double span, int own) {
        const int n = int(std::ceil(span - 1e-6)) + 2;
        return n + ((n - own) & 1);
    };
    return {side(w * c + h * s, w), side(w * s + h * c, h)};
}

// The picture turned about its centre (clockwise on the screen), mirrored first, its colours
// multiplied by the tint; smoothed between pixels, with colours weighted by their cover so the
// edge takes no dark fringe from the transparent pixels around it.
SDL_Surface* Bake(const SDL_Surface* plain, double degrees, bool flipX, bool flipY, int tr, int tg, int tb) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(plain), SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    const double rad = degrees * kPi / 180.0, c = std::cos(rad), s = std::sin(rad);
    const int w = src->w, h = src->h;
    const auto [ow, oh] = TurnedBox(w, h, rad);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    auto at = [&](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        if (flipX) x = w - 1 - x;
        if (flipY) y = h - 1 - y;
        return static_cast<const Uint32*>(src->pixels)[size_t(y) * size_t(src->pitch / 4) + size_t(x)];
    };
    const float tint[3] = {float(tr) / 255.0f, float(tg) / 255.0f, float(tb) / 255.0f};
    for (int y = 0; y < oh; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + size_t(y) * size_t(out->pitch));
        const double dy = y + 0.5 - oh / 2.0;
        for (int x = 0; x < ow; ++x) {
            const double dx = x + 0.5 - ow / 2.0;
            // Back from the screen into the picture: where this pixel's centre was before the turn.
            const double u = dx * c + dy * s + w / 2.0 - 0.5, v = -dx * s + dy * c + h / 2.0 - 0.5;
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
                row[x] = 0;
                continue;
            }
            const float fx = float(u - x0), fy = float(v - y0);
            const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            const Uint32 p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const float pa = float(p[k] >> 24) * wt[k];
                a += pa;
                r += pa * float((p[k] >> 16) & 0xff);
                g += pa * float((p[k] >> 8) & 0xff);
                b += pa * float(p[k] & 0xff);
            }
            if (a < 0.5f) {
                row[x] = 0;
                continue;
            }
            auto channel = [&](float sum, int k) { return Uint32(std::min(255.0f, sum / a * tint[k] + 0.5f)); };
            row[x] = (Uint32(a + 0.5f) << 24) | (channel(r, 0) << 16) | (channel(g, 1) << 8) | channel(b, 2);
        }
    }
    SDL_FreeSurface(src);
    return out;
}
}  // namespace

int TextureCache::TurnSteps(int w, int h) {
    // A step of 1/r radians moves the farthest pixel, r from the centre, by half a pixel at most
    // (turns are rounded to the nearest step); a multiple of four, so quarter turns are exact.
    const double r = 0.5 * std::hypot(double(w), double(h));
    return std::max(4, 4 * int(std::ceil(2 * kPi * r / 4)));
}

std::string TextureCache::BakedName(const std::string& family, int w, int h, const Look& look) {
    const int steps = TurnSteps(w, h);
    int turn = int(std::lround(double(look.angle) / 360.0 * steps)) % steps;
    if (turn < 0) turn += steps;
    char tag[64];
    std::snprintf(tag, sizeof tag, "\n%d/%d %d%d %02x%02x%02x", turn, steps, look.flipX ? 1 : 0, look.flipY ? 1 : 0,
                  look.r, look.g, look.b);
    return family + tag;
}

TextureCache::TextureCache(SDL_Renderer* renderer, Maker maker, bool parallel, Forget forget)
    : renderer_(renderer), maker_(std::move(maker)), parallel_(parallel), forget_(std::move(forget)) {}

TextureCache::~TextureCache() {
    for (auto& [key, pending] : ahead_)
        if (SDL_Surface* surface = pending.get()) SDL_FreeSurface(surface);
    for (auto& [name, f] : families_)
        for (auto& e : f.entries) {
            SDL_DestroyTexture(e.texture);
            if (e.source) SDL_FreeSurface(e.source);
        }
}

int TextureCache::Want(const std::string& family, int w, int h, int restW, int restH) {
    w = std::clamp(w, 1, kMaxSide);
    h = h <= 0 ? 0 : std::min(h, kMaxSide);
    tickets_.emplace_back(family, w, h);
    // Only a rest size larger than the request and not so large it could not stand in for it, or
    // a little smaller (a spring overshooting), drawn a little larger meanwhile.
    const bool rest = restW > w && restW <= kMaxBorrowRatio * w && restW <= kMaxSide && (h == 0 || restH >= h);
    const bool over = restW > 0 && restW < w && kMostOvershoot * restW >= w && (h == 0 || (restH > 0 && restH <= h));
    rests_.emplace_back(rest || over ? restW : 0, rest || over ? std::min(restH, kMaxSide) : 0);
    return int(tickets_.size()) - 1;
}

int TextureCache::WantBaked(const std::string& family, int w, int h, const Look& look) {
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    const int steps = TurnSteps(w, h);
    const double turn = 2 * kPi * std::lround(double(look.angle) / 360.0 * steps) / steps;
    const auto [bw, bh] = TurnedBox(w, h, turn);
    const bool turned = look.angle != 0 || look.flipX || look.flipY;
    const bool quarter = std::lround(double(look.angle) / 360.0 * steps) % (steps / 4) == 0;
    const int most = !turned ? kMostTintedPixels : quarter ? kMostQuarterTurnedPixels : kMostBakedPixels;
    if (std::int64_t(bw) * bh > most) return -1;
    std::string name = BakedName(family, w, h, look);
    auto it = bakes_.find(name);
    if (it == bakes_.end()) {
        Look quantised = look;
        quantised.angle = float(turn * 180.0 / kPi);
        bakes_.emplace(name, std::make_pair(family, quantised));
    }
    tickets_.emplace_back(std::move(name), w, h);
    rests_.emplace_back(0, 0);
    return int(tickets_.size()) - 1;
}

// Compares request sizes, not the picture's pixels, which the maker may choose differently. The
// pointer is good only until the family's entries change, as in Store.
TextureCache::Entry* TextureCache::Exact(Family& f, int w, int h) {
    for (auto& e : f.entries)
        if (e.reqW == w && e.reqH == h) return &e;
    return nullptr;
}

namespace {
// Drawn at a w x h request's size, a texture of ew x eh lands within a pixel of it each way, or a
// fiftieth of it (a size scaled from a rest size, or a stand-in a fraction of it, rounds off by that
// much).
bool SameProportions(int ew, int eh, int w, int h) {
    if (h <= 0 || eh <= 0) return true;
    const double dw = std::max(1.0, 0.02 * w), dh = std::max(1.0, 0.02 * h);
    const double lo = std::max((w - dw) / ew, (h - dh) / eh);
    const double hi = std::min((w + dw) / ew, (h + dh) / eh);
    return lo <= hi;
}
}  // namespace

TextureCache::Entry* TextureCache::Largest(Family& f, int w, int h, bool shaped) {
    Entry* best = nullptr;
    for (auto& e : f.entries)
        if ((!shaped || SameProportions(e.reqW, e.reqH, w, h)) && (!best || e.reqW > best->reqW)) best = &e;
    return best;
}

TextureCache::Entry* TextureCache::Borrow(Family& f, int w, int h, bool shaped) {
    Entry* best = nullptr;
    for (auto& e : f.entries) {
        if (e.reqW < w || e.reqH < h || e.reqW > kMaxBorrowRatio * w) continue;
        if (shaped && !SameProportions(e.reqW, e.reqH, w, h)) continue;
        if (!best || std::int64_t(e.reqW) * std::max(1, e.reqH) < std::int64_t(best->reqW) * std::max(1, best->reqH))
            best = &e;
    }
    return best;
}

void TextureCache::Make(std::vector<Job>& jobs, bool small) {
    auto run = [this](Job& job) {
        try {
            auto bake = bakes_.find(std::get<0>(job.key));
            if (bake == bakes_.end()) {
                job.surface = maker_(std::get<0>(job.key), std::get<1>(job.key), std::get<2>(job.key));
                return;
            }
            if (!job.source)
                job.source = job.madeSource = maker_(bake->second.first, std::get<1>(job.key), std::get<2>(job.key));
            const Look& look = bake->second.second;
            if (job.source) job.surface = Bake(job.source, look.angle, look.flipX, look.flipY, look.r, look.g, look.b);
        } catch (...) {
            job.surface = nullptr;
        }
    };
    if (jobs.empty()) return;
    // Asked once: the answer comes from a file in /sys, read again on every call.
    static const unsigned cores = UsableCores();
    const size_t workers = parallel_ && !small ? std::min<size_t>(jobs.size(), cores) : 1;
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
    if (keepSeconds == 0 && job.surface && !bakes_.count(std::get<0>(job.key))) ++madeForFrames_;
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
        pixels_ += double(job.surface->w) * job.surface->h;
        if (bakes_.count(name)) {
            f.baked = true;
            bakedPixels_ += double(job.surface->w) * job.surface->h;
        }
    }
    if (job.surface) SDL_FreeSurface(job.surface);
    job.surface = nullptr;
}

void TextureCache::Resolve() {
    std::vector<Job> urgent, bakes;
    std::vector<Key> sharpen, toRest;
    std::set<Key> queued, seen;
    const bool unbounded = spareBudgetMs_ >= kUnboundedMs;
    // Pictures made ahead on a worker: those done are stored. One now needed is waited for only
    // where frames must not depend on the workers' speed; otherwise the frame draws what there is.
    std::set<Key> wanted(tickets_.begin(), tickets_.end());
    for (auto it = ahead_.begin(); it != ahead_.end();) {
        const bool done = it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!done && !waitAhead_ && !(unbounded && wanted.count(it->first))) {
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
    // A scrolled picture not ready yet: first in line for the workers, never made here.
    std::vector<AheadAsk> nowAhead;
    for (size_t t = 0; t < tickets_.size(); ++t) {
        const Key& key = tickets_[t];
        if (!seen.insert(key).second) continue;
        const auto& [name, w, h] = key;
        auto bake = bakes_.find(name);
        if (bake != bakes_.end()) {
            // Baked once the plain picture has kept this size a few frames (a spark shrinking
            // every frame would bake every frame), a share per frame.
            auto& [last, run] = bakeSteady_[{bake->second.first, w, h}];
            if (run == 0 || last != frame_) run = run > 0 && last == frame_ - 1 ? run + 1 : 1;
            last = frame_;
            Family& f = families_[name];
            if (f.failed || Exact(f, w, h) || bakes.size() >= kBakesPerFrame || run < kSteadyFrames) continue;
            Family& plain = families_[bake->second.first];
            if (plain.failed) continue;
            if (Entry* e = Exact(plain, w, h)) bakes.push_back({key, nullptr, e->source, nullptr, {}});
            continue;
        }
        Family& f = families_[name];
        if (f.failed || Exact(f, w, h)) continue;
        if (f.scrolled && !unbounded) {
            if (f.entries.empty())
                nowAhead.push_back({{name, std::max(1, w / kStandInDivisor), std::max(1, h / kStandInDivisor)}, -4});
            nowAhead.push_back({key, -2});
            continue;
        }
        auto& [last, run] = steady_[key];
        run = last == frame_ - 1 ? run + 1 : 1;
        last = frame_;
        const auto [restW, restH] = rests_[t];
        const bool steady = run >= (restW > 0 && restW < w ? kSteadyOvershootFrames : kSteadyFrames);
        const bool shaped = Shaped(name);
        Entry* const largest = Largest(f, w, h, shaped);  // none: nothing there can stand in
        if (!steady && restW > 0 && !Borrow(f, w, h, shaped)) {
            // On its way to its rest size: that size is made ahead on a worker, ready a frame or a
            // few later; meanwhile a small stand-in (cheap while the thing is small) or the largest
            // there is, drawn a little larger.
            const Key restKey{name, restW, restH};
            // A rest size is worked out from a scaled one, so it may be a pixel off the one made.
            const bool madeForRest =
                std::any_of(f.entries.begin(), f.entries.end(), [&, rw = restW, rh = restH](const Entry& e) {
                    return std::abs(e.reqW - rw) <= 1 && std::abs(e.reqH - rh) <= 1;
                });
            if (!madeForRest && queued.insert(restKey).second) toRest.push_back(restKey);
            if (!largest) {
                auto [bw, bh] = Bucketed(w, h);
                addUrgent({name, bw, bh});
            }
        } else if (!largest) {
            addUrgent(key);
        } else if (Borrow(f, w, h, shaped)) {
            if (steady) sharpen.push_back(key);
        } else if (!steady && largest->reqW * 100 >= w * 85) {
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
    if (!bakes.empty()) {
        // Out of the frame's spare time: until then the plain picture is drawn turned instead.
        const auto b0 = std::chrono::steady_clock::now();
        for (auto& j : bakes) {
            // Runs that compare frames bake all they ask for, so both sides bake alike.
            if (!unbounded && MsSince(b0) > std::min(spareBudgetMs_, kBakeMs)) break;
            std::vector<Job> one{std::move(j)};
            Make(one, true);
            Job& made = one[0];
            // The plain picture's pixels, made for this bake, are kept for the next turns of a
            // picture that turns (baked more than one way); one that keeps its turn needs them no more.
            if (made.madeSource) {
                const std::string& plain = bakes_[std::get<0>(made.key)].first;
                const auto looks = std::count_if(bakes_.begin(), bakes_.end(),
                                                 [&plain](const auto& b) { return b.second.first == plain; });
                Entry* e = Exact(families_[plain], std::get<1>(made.key), std::get<2>(made.key));
                if (e && !e->source && looks > 1)
                    e->source = made.madeSource;
                else
                    SDL_FreeSurface(made.madeSource);
            }
            Store(made);
        }
        KeepBakesBounded();
    }

    // Spare time: the rest sizes of things on their way there, exact textures for sizes at rest,
    // then the prewarm queue.
    const auto t0 = std::chrono::steady_clock::now();
    if (parallel_) {
        for (const Key& key : toRest) askedAhead_.push_back({key, -3});
        askedAhead_.insert(askedAhead_.end(), nowAhead.begin(), nowAhead.end());
    } else {
        // A maker for one thread only (the fonts): in this frame's spare time.
        for (const Key& key : toRest) {
            if (MsSince(t0) > spareBudgetMs_) break;
            std::vector<Job> one{{key}};
            Make(one);
            Store(one[0]);
        }
    }
    // Nearest first, what the scroll brings nearer before what it takes away.
    std::stable_sort(askedAhead_.begin(), askedAhead_.end(),
                     [](const AheadAsk& a, const AheadAsk& b) { return a.priority < b.priority; });
    for (const AheadAsk& ask : askedAhead_) {
        if (ahead_.size() >= kMostAheadAtOnce || !parallel_) break;
        const Key& key = ask.key;
        Family& f = families_[std::get<0>(key)];
        if (f.failed || Exact(f, std::get<1>(key), std::get<2>(key)) || ahead_.count(key)) continue;
        // Off the game thread altogether: the maker is safe to call from any thread. Behind the
        // game's thread, so a frame is not kept waiting for a core.
        ahead_.emplace(key, std::async(std::launch::async, [maker = maker_, key]() -> SDL_Surface* {
                           LowerThisThread();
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
    if (unbounded) {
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
    // Within a budget, what is made ahead takes no more than a share of it: what frames draw
    // comes first, and a texture made ahead is not dropped unused to make room.
    auto full = [this] { return budgetPixels_ > 0 && pixels_ >= kAheadShareOfBudget * budgetPixels_; };
    size_t done = 0;
    while (done < prewarm_.size() && MsSince(t0) <= spareBudgetMs_ && !full()) {
        const Key key = prewarm_[done++];
        const auto& [name, w, h] = key;
        auto it = families_.find(name);
        if (it != families_.end() && (it->second.failed || Exact(it->second, w, h))) continue;
        std::vector<Job> one{{key}};
        Make(one);
        Store(one[0], kKeepPrewarmedSeconds);
    }
    prewarm_.erase(prewarm_.begin(), full() ? prewarm_.end() : prewarm_.begin() + long(done));

    found_.assign(tickets_.size(), {});
    const double now = Now();
    complete_ = true;
    settled_ = prewarm_.empty() && ahead_.empty();
    for (size_t i = 0; i < tickets_.size(); ++i) {
        const auto& [name, w, h] = tickets_[i];
        Family& f = families_[name];
        if (f.failed) continue;
        Entry* e = Exact(f, w, h);
        if (bakes_.count(name)) {
            // Not baked yet: the plain picture is drawn turned instead, which looks the same. (A
            // label's text may hold a line break too: only a bake's name is known here.)
            if (!e) continue;
        } else if (!e) {
            settled_ = false;
        }
        if (!e) e = Borrow(f, w, h, Shaped(name));
        if (!e) e = Largest(f, w, h, Shaped(name));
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

void TextureCache::Ahead(const std::string& family, int w, int h, float screens) {
    w = std::clamp(w, 1, kMaxSide);
    h = h <= 0 ? 0 : std::min(h, kMaxSide);
    Family& f = families_[family];
    if (f.failed) return;
    f.scrolled = true;
    f.scrolledSeen = Now();
    // Coming nearer (the way the page scrolls) goes before going away.
    auto last = lastDistance_.find(family);
    const bool nearing = last == lastDistance_.end() || screens <= last->second;
    lastDistance_[family] = screens;
    const float order = screens + (nearing ? 0.0f : 2.0f);
    auto ask = [&](int aw, int ah, float priority) {
        if (Entry* e = Exact(f, aw, ah)) {
            e->lastSeen = std::max(e->lastSeen, Now());  // still near: kept
            return;
        }
        if (askedAhead_.size() < kMostAhead) askedAhead_.push_back({{family, aw, ah}, priority});
    };
    if (std::int64_t(w) * std::max(1, h) >= kStandInFromPixels)
        ask(std::max(1, w / kStandInDivisor), h > 0 ? std::max(1, h / kStandInDivisor) : 0, order - 10);
    if (screens <= kSharpAheadScreens) ask(w, h, order);
}

void TextureCache::NewScene() {
    // A new scene's first frame shows all its art at once, scrolled pages too.
    for (auto& [name, f] : families_) f.scrolled = false;
    lastDistance_.clear();
}

void TextureCache::KeepOnlyWanted() {
    std::set<std::string> wanted;
    for (const auto& [name, w, h] : tickets_) {
        wanted.insert(name);
        if (auto bake = bakes_.find(name); bake != bakes_.end()) wanted.insert(bake->second.first);
    }
    for (const AheadAsk& ask : askedAhead_) wanted.insert(std::get<0>(ask.key));
    std::set<const SDL_Texture*> going;
    for (const auto& [name, f] : families_)
        if (!wanted.count(name))
            for (const Entry& e : f.entries) going.insert(e.texture);
    // What was waiting to be made for the scene before is not made now.
    prewarm_.clear();
    if (!going.empty()) Sweep([&going](const Entry& e) { return going.count(e.texture) > 0; });
}

void TextureCache::KeepBakesBounded() {
    if (bakedPixels_ > kBakedBudgetPixels) DropLongestUnused(bakedPixels_ - kBakedBudgetPixels, true);
}

void TextureCache::DropLongestUnused(double over, bool bakedOnly) {
    const double now = Now();
    std::vector<std::pair<std::int64_t, const Entry*>> unused;
    for (auto& [name, f] : families_)
        if (f.baked || !bakedOnly)
            for (const Entry& e : f.entries)
                if (e.lastUsed < frame_ && e.lastSeen <= now) unused.emplace_back(e.lastUsed, &e);
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Told apart by texture: an entry's address is taken over by the next once it is erased.
    std::set<const SDL_Texture*> going;
    for (const auto& [used, e] : unused) {
        if (over <= 0) break;
        over -= double(e->width) * e->height;
        going.insert(e->texture);
    }
    if (!going.empty()) Sweep([&going](const Entry& e) { return going.count(e.texture) > 0; });
}

void TextureCache::Prewarm(const std::string& family, int w, int h) {
    w = std::clamp(w, 1, kMaxSide);
    h = h <= 0 ? 0 : std::min(h, kMaxSide);
    prewarm_.emplace_back(family, w, h);
}

size_t TextureCache::bakedCount() const {
    size_t n = 0;
    for (auto& [name, f] : families_)
        if (f.baked) n += f.entries.size();
    return n;
}

size_t TextureCache::textureCount() const {
    size_t n = 0;
    for (auto& [name, f] : families_) n += f.entries.size();
    return n;
}

void TextureCache::DropUnusedSince(std::int64_t frame) {
    // What was made ahead for the scene left behind (its hidden pages, the dialogs it might have
    // opened) goes with it.
    prewarm_.clear();
    Sweep([frame](const Entry& e) { return e.lastUsed < frame; });
}

void TextureCache::Sweep(const std::function<bool(const Entry&)>& goes) {
    Sweep([&goes](const Family&, const Entry& e) { return goes(e); });
}

void TextureCache::Sweep(const std::function<bool(const Family&, const Entry&)>& goes) {
    for (auto it = families_.begin(); it != families_.end();) {
        auto& entries = it->second.entries;
        for (auto e = entries.begin(); e != entries.end();) {
            if (goes(it->second, *e)) {
                SDL_DestroyTexture(e->texture);
                if (e->source) SDL_FreeSurface(e->source);
                if (it->second.baked) bakedPixels_ -= double(e->width) * e->height;
                pixels_ -= double(e->width) * e->height;
                e = entries.erase(e);
            } else {
                ++e;
            }
        }
        // A scrolled picture still being asked for keeps its family, and with it its patience.
        const bool asked = it->second.scrolled && it->second.scrolledSeen > Now() - kKeepSeconds;
        if (entries.empty() && !it->second.failed && !asked) {
            if (forget_) forget_(it->first);
            bakes_.erase(it->first);
            lastDistance_.erase(it->first);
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
    if (budgetPixels_ > 0 && pixels_ > budgetPixels_) DropLongestUnused(pixels_ - budgetPixels_, false);
    ++frame_;
    const double now = Now();
    if (now - lastSweep_ < kSweepSeconds) return;
    lastSweep_ = now;
    for (auto* runs : {&steady_, &bakeSteady_})
        for (auto it = runs->begin(); it != runs->end();)
            it = it->second.first < frame_ - 1 ? runs->erase(it) : std::next(it);
    Sweep([now](const Family& f, const Entry& e) {
        const bool large = e.width * e.height >= kLargePixels || f.scrolled;
        return e.lastSeen < now - (large ? kKeepLargeSeconds : kKeepSeconds);
    });
}
