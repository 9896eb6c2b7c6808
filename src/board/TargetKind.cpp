/*
 * Maps each target type the panel can show to a row of fixed data: flight name, scale, two flags
 * and a function that yields the picture path. FindTargetKind hands out a row, and its PicturePath
 * calls the stored function with a colour. Kinds that vary by colour go through ByColour; the
 * others use Fixed, which ignores it.
 */
#include "board/TargetKind.h"

#include <array>

#include "model/Configuration.h"

namespace {
using C = Configuration;
using Accessor = std::string (*)();

// Colours count from 1 and the array from 0: with six pictures, colour 6 reads entry 5, while 0 or
// 7 gives an empty string.
template <size_t N>
std::string ByColour(const std::array<Accessor, N>& pictures, int colour) {
    return colour >= 1 && colour <= static_cast<int>(N) ? pictures[colour - 1]() : std::string();
}

std::string Cookie(int colour) {
    static constexpr std::array<Accessor, 6> kPictures = {&C::Item1, &C::Item2, &C::Item3,
                                                          &C::Item4, &C::Item5, &C::Item6};
    return ByColour(kPictures, colour);
}

std::string Collectible(int colour) {
    static constexpr std::array<Accessor, 20> kPictures = {
        &C::Collectible1,  &C::Collectible2,  &C::Collectible3,  &C::Collectible4,  &C::Collectible5,
        &C::Collectible6,  &C::Collectible7,  &C::Collectible8,  &C::Collectible9,  &C::Collectible10,
        &C::Collectible11, &C::Collectible12, &C::Collectible13, &C::Collectible14, &C::Collectible15,
        &C::Collectible16, &C::Collectible17, &C::Collectible18, &C::Collectible19, &C::Collectible20};
    return ByColour(kPictures, colour);
}

// Taking the accessor as a template argument turns each one into a plain function with the
// signature that `picture` needs.
template <Accessor A>
std::string Fixed(int) {
    return A();
}

using T = TARGET_TYPE;
// The size must match the rows: a spare entry would have type NONE, and a lookup of NONE would
// then find it.
const std::array<TargetKind, 12> kKinds{{
    {T::ITEM, "Flying Cookie", 1.0f, true, true, &Cookie},
    {T::BREAKABLE, "Flying Marshmallow", 1.0f, false, true, &Fixed<&C::Breakable>},
    {T::WAFFLE, "Flying Waffle", 0.75f, false, true, &Fixed<&C::Waffle1>},
    {T::COLLECTIBLE, "Flying Collectible", 1.0f, true, true, &Collectible},
    {T::COLUMN_ROW_BREAKER, "Flying Column Row Breaker", 1.0f, false, false, &Fixed<&C::ColumnRowBreaker>},
    {T::BOMB_BREAKER, "Flying Bomb Breaker", 1.0f, false, false, &Fixed<&C::GenericBombBreaker>},
    {T::X_BREAKER, "Flying X Breaker", 1.0f, false, false, &Fixed<&C::GenericXBreaker>},
    {T::LOCK, "Flying Cage", 0.75f, false, true, &Fixed<&C::Lock1>},
    {T::COLORCONE, "Flying Rainbow", 1.0f, false, false, &Fixed<&C::ItemColorCone>},
    {T::ROCKET, "Flying Gingerbread", 1.0f, false, false, &Fixed<&C::RocketGeneric>},
    {T::TOYMINE, "Flying Chocolate", 1.0f, false, false, &Fixed<&C::ToyMine1>},
    {T::ROCK_CANDY, "Flying Rock Candy", 1.0f, false, false, &Fixed<&C::LegoBoxGeneric>},
}};
}  // namespace

const TargetKind* FindTargetKind(TARGET_TYPE type) {
    for (const TargetKind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}
