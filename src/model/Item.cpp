/*
 * Answers questions about piece kinds from a table built at compile time. The family table lists
 * the plain piece and the breakers of each colour; BuildKinds turns it round into kKinds, one
 * entry per kind with its family row, role and colour. Questions about a role read that entry
 * through Info, and the family getters then go back to the family table for the relative in the
 * asked role. Other questions compare a kind with a range of the enumeration, and Matchable also
 * asks the piece kind table through ObstacleOf.
 */
#include "model/Item.h"

#include <array>
#include <cmath>

#include "model/PieceKinds.h"

namespace {

// The part a kind plays inside its colour family; also the column of the family table.
enum Role : int { kCookie, kColumn, kRow, kBomb, kCross, kRoleCount };

constexpr int kFamilyCount = 6;

// Colour families in colour order (1 blue ... 6 yellow), members in Role order.
constexpr ITEM_TYPE kFamilies[kFamilyCount][kRoleCount] = {
    {ITEM_TYPE::BlueBox, ITEM_TYPE::BlueBox_COLUMN, ITEM_TYPE::BlueBox_ROW, ITEM_TYPE::BlueBox_BOMB,
     ITEM_TYPE::BlueBox_Cross},
    {ITEM_TYPE::GreenBox, ITEM_TYPE::GreenBox_COLUMN, ITEM_TYPE::GreenBox_ROW, ITEM_TYPE::GreenBox_BOMB,
     ITEM_TYPE::GreenBox_Cross},
    {ITEM_TYPE::ORANGEBOX, ITEM_TYPE::ORANGEBOX_COLUMN, ITEM_TYPE::ORANGEBOX_ROW, ITEM_TYPE::ORANGEBOX_BOMB,
     ITEM_TYPE::ORANGEBOX_Cross},
    {ITEM_TYPE::PURPLEBOX, ITEM_TYPE::PURPLEBOX_COLUMN, ITEM_TYPE::PURPLEBOX_ROW, ITEM_TYPE::PURPLEBOX_BOMB,
     ITEM_TYPE::PURPLEBOX_Cross},
    {ITEM_TYPE::REDBOX, ITEM_TYPE::REDBOX_COLUMN, ITEM_TYPE::REDBOX_ROW, ITEM_TYPE::REDBOX_BOMB,
     ITEM_TYPE::REDBOX_Cross},
    {ITEM_TYPE::YELLOWBOX, ITEM_TYPE::YELLOWBOX_COLUMN, ITEM_TYPE::YELLOWBOX_ROW, ITEM_TYPE::YELLOWBOX_BOMB,
     ITEM_TYPE::YELLOWBOX_Cross},
};

// The defaults describe a kind outside every family. Its role still reads kCookie, so the role
// means something only once family is 0 or more.
struct KindInfo {
    int family = -1;  // row of kFamilies; -1 outside every family
    Role role = kCookie;
    int color = 0;
};

constexpr std::array<KindInfo, kItemTypeCount> BuildKinds() {
    std::array<KindInfo, kItemTypeCount> kinds{};
    for (int f = 0; f < kFamilyCount; ++f)
        for (int r = 0; r < kRoleCount; ++r) kinds[ToInt(kFamilies[f][r])] = {f, Role(r), f + 1};
    // Gingerbread and rock candy carry a family's colour without belonging to it.
    for (int c = 1; c <= kFamilyCount; ++c) {
        // Counts on the six kinds of each group having consecutive numbers in the enumeration: c =
        // 3 lands on ROCKET_3 and ROCK_CANDY_3.
        kinds[ToInt(ITEM_TYPE::ROCKET_1) + c - 1].color = c;
        kinds[ToInt(ITEM_TYPE::ROCK_CANDY_1) + c - 1].color = c;
    }
    for (int k = 1; k <= 20; ++k) kinds[ToInt(ITEM_TYPE::COLLECTIBLE_1) + k - 1].color = k;
    return kinds;
}

constexpr std::array<KindInfo, kItemTypeCount> kKinds = BuildKinds();

// Level files and the kind arithmetic rely on the plain piece of colour c being 3 + 4 (c - 1).
constexpr bool CookiesFollowTheFormula() {
    for (int f = 0; f < kFamilyCount; ++f)
        if (ToInt(kFamilies[f][kCookie]) != 3 + 4 * f) return false;
    return true;
}
static_assert(CookiesFollowTheFormula());

// Values from outside the enumeration (a corrupt level file) read as colourless strangers.
const KindInfo& Info(ITEM_TYPE kind) {
    // Static, so the reference returned for an unknown value stays valid after the call.
    static constexpr KindInfo kStranger{};
    const int v = ToInt(kind);
    return (v >= 0 && v < kItemTypeCount) ? kKinds[v] : kStranger;
}

// The family test keeps out kinds whose role is merely the default kCookie, such as gingerbread.
bool PlaysRole(ITEM_TYPE check, Role role) {
    const KindInfo& k = Info(check);
    return k.family >= 0 && k.role == role;
}

// Goes from any member to its relative: GreenBox_ROW has family 1, so asking for kBomb gives
// GreenBox_BOMB.
ITEM_TYPE FamilyMember(ITEM_TYPE check, Role role) {
    const KindInfo& k = Info(check);
    return k.family >= 0 ? kFamilies[k.family][role] : ITEM_TYPE::NONE;
}

constexpr bool Between(ITEM_TYPE kind, ITEM_TYPE first, ITEM_TYPE last) {
    return ToInt(first) <= ToInt(kind) && ToInt(kind) <= ToInt(last);
}

}  // namespace

// The colour cone and the obstacles never match, nor do toys 1..9, whose colour numbers overlap
// the family colours 1..6. Gingerbread passes, as its row says Obstacle::None.
bool Item::Matchable() const {
    if (type == ITEM_TYPE::ITEM_COLORCONE || ObstacleOf(*this) != Obstacle::None) return false;
    // Toys 10..20 stay matchable: their colours 10..20 match nothing but a copy of the same toy.
    return !Between(type, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_9);
}

bool Item::Destroyable() const { return !IsCollectible(); }
bool Item::IsCookie() const { return PlaysRole(type, kCookie); }
bool Item::IsCollectible() const { return Between(type, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_20); }
bool Item::IsGingerbread() const { return Between(type, ITEM_TYPE::ROCKET_1, ITEM_TYPE::ROCKET_6); }
bool Item::IsMarshmallow() const { return type == ITEM_TYPE::BREAKABLE; }
bool Item::IsChocolate() const { return Between(type, ITEM_TYPE::MINE_1_LAYER, ITEM_TYPE::MINE_6_LAYER); }
bool Item::IsRockCandy() const { return Between(type, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6); }

bool Item::IsColumnBreaker(ITEM_TYPE check) { return PlaysRole(check, kColumn); }
bool Item::IsRowBreaker(ITEM_TYPE check) { return PlaysRole(check, kRow); }
bool Item::IsBombBreaker(ITEM_TYPE check) { return PlaysRole(check, kBomb); }
bool Item::IsXBreaker(ITEM_TYPE check) { return PlaysRole(check, kCross); }
// The colour cone is no breaker here, since it belongs to no family.
bool Item::IsBreaker(ITEM_TYPE check) {
    const KindInfo& k = Info(check);
    return k.family >= 0 && k.role != kCookie;
}

ITEM_TYPE Item::GetCookie(ITEM_TYPE check) { return FamilyMember(check, kCookie); }
ITEM_TYPE Item::GetColumnBreaker(ITEM_TYPE check) { return FamilyMember(check, kColumn); }
ITEM_TYPE Item::GetRowBreaker(ITEM_TYPE check) { return FamilyMember(check, kRow); }
ITEM_TYPE Item::GetBombBreaker(ITEM_TYPE check) { return FamilyMember(check, kBomb); }
ITEM_TYPE Item::GetXBreaker(ITEM_TYPE check) { return FamilyMember(check, kCross); }

ITEM_TYPE Item::GetColRowBreaker(ITEM_TYPE check, Vec3 direction) {
    // A tie goes to the column breaker: (3, -3) and (0, 0) both give it, while (-5, 2) gives the
    // row breaker.
    return std::abs(direction.x) > std::abs(direction.y) ? GetRowBreaker(check) : GetColumnBreaker(check);
}

int Item::ColorOfKind(ITEM_TYPE kind) { return Info(kind).color; }
