// The order in which the engine runs its worlds: the menu's world first, the race's game
// world next, and every other world (the 2D layer among them) after them. Worlds are told
// apart by the class id each answers.
#pragma once
#include <cstdint>

namespace ZUN {
class CWorld;
}

namespace RenderLib {

struct SSortWorlds {
    static constexpr uint32_t kMenuWorldClass = 0x92D81390u; // MenuWorld
    static constexpr uint32_t kGameWorldClass = 0xF388812Bu; // the race's world

    // 0 for the menu world, 1 for the game world, 2 for any other world or none.
    static int Rank(const ZUN::CWorld* world);
    // True when a runs before b. A strict order: two worlds of one rank keep their places
    // in a stable sort.
    bool operator()(const ZUN::CWorld* a, const ZUN::CWorld* b) const { return Rank(a) < Rank(b); }
};

} // namespace RenderLib
