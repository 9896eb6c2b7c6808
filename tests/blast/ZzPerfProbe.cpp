/*
 * Plays up to 3000 moves on a 9 by 9 board of random pieces and prints the simulation's speed
 * beside the number of components and objects in the scene. The body checks nothing, so the
 * printed figures are its result. Setting NOPOOL removes the particle pool before timing starts.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "support/BoardFixture.h"
class PerfProbe : public BoardFixture {};
TEST_F(PerfProbe, Moves) {
    std::string pic;
    for (int i = 0; i < 9; ++i) { if (i) pic += " / "; for (int j = 0; j < 9; ++j) pic += j ? " ?" : "?"; }
    // Far more moves than the 3000 the loop can make, so the move limit cannot cut the measurement
    // short.
    Load(LevelBuilder(pic).Set("moves", 100000));
    if (std::getenv("NOPOOL")) world.Destroy(world.Find("ParticlePool"));
    int moves = 0; long frames0 = world.frameCount();
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < 3000; ++k) {
        bool tapped = false;
        // A refused tap leaves tapped false, and the scan goes on to the next cell.
        for (int i = 0; i < 9 && !tapped; ++i)
            for (int j = 0; j < 9 && !tapped; ++j)
                if (Cell(i, j)->FindMatches(FIND_DIRECTION::NONE, 2).size() >= 2 && !Item::IsBreaker(KindAt(i,j))) { tapped = Tap(i, j); }
        if (!tapped) break;
        ++moves;
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<Component*> all; for (auto& r : world.roots()) r->GetComponentsInChildren<Component>(all);
    for (auto& r : world.roots()) { std::vector<Component*> c; r->GetComponentsInChildren<Component>(c); std::printf("root %s: %zu components\n", r->name.c_str(), c.size()); }
    std::printf("components %zu objects %zu\n", all.size(), world.objectCount());
    std::printf("moves %d in %.3f s: %.0f moves/s, %.1f frames/move, %.2f us/frame\n", moves, s, moves / s,
                double(world.frameCount() - frames0) / moves, s * 1e6 / (world.frameCount() - frames0));
}
