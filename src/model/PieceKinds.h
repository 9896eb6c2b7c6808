// One row per piece kind that a level file can name: its name in the file, its template, its
// picture, the part it plays and, for an obstacle, what hits it. The loader, the board, the
// templates, the rules of the blast and the bots all read it, so a new kind is one more row.
#pragma once

#include <span>
#include <string>

#include "model/Types.h"

class Item;

// What a kind is on the board. Only the pieces that belong to play peel waffles and hit the
// obstacles beside them when they go; obstacles never hit each other.
enum class PiecePart { Play, Obstacle, Toy, Gingerbread, Placeholder };

// The ways an obstacle is hit by a piece going next to it, in the order a blast hits them.
enum class Obstacle { None, Marshmallow, Chocolate, RockCandy };

// A kind's own explosion when it goes (its sound, the cells it clears, its visuals); the blast
// keeps one routine per explosion.
enum class Explosion {
    None,
    Cookie,
    BombBreaker,
    XBreaker,
    ColumnBreaker,
    RowBreaker,
    Rainbow,
    Marshmallow,
    Gingerbread,
    Chocolate,
    RockCandy,
    Collectible,
};

struct PieceKind {
    ITEM_TYPE type;
    const char* tileName;   // as level files spell it
    std::string (*path)();  // its template; none for the placeholders the loader draws for
    const char* picture;    // sprites/<picture>.svg
    PiecePart part;
    Obstacle obstacle;
    Explosion explosion;
    TARGET_TYPE countsAs;  // the target its destruction counts for
};

// In the loader's order (the shared tile set numbers them so).
std::span<const PieceKind> PieceKinds();
// The row of `type`; null for NONE and values outside the enumeration.
const PieceKind* FindPieceKind(ITEM_TYPE type);
// The obstacles in the order a blast hits them.
std::span<const Obstacle> ObstaclesInHitOrder();

// What a destroyed piece counts as; NONE when it counts for nothing.
TARGET_TYPE CountedAs(const Item& piece);
// The rules a blast follows, by kind; the board and the bots' forecasts both ask these.
PiecePart PartOf(const Item& piece);
Obstacle ObstacleOf(const Item& piece);
bool PeelsWaffle(const Item& piece);
bool HitsObstaclesBeside(const Item& destroyed);
// Whether `near`, next to `destroyed`, takes a hit when `destroyed` goes (rock candy only from
// its own colour).
bool TakesHitFrom(const Item& near, const Item& destroyed);
// An obstacle that never falls or moves (toy mines, rock candy).
bool StandsStill(const Item& piece);
