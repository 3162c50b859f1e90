// The track's physics description ("PhyFile" of its scene file): which objects of the
// track's world bend when hit, each with the instance of an instanced model it means and
// the track-spline sample and ground triangle the track's tools found it nearest to.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {
class CGameWorld;
}

struct PhyFileObject {
    int32_t index = -1;    // the object's place in the world's object table
    int32_t instance = 0;  // the instance of an instanced model (0 for a plain object)
    int32_t sample = -1;   // the track-spline sample nearest to it (-1: none)
    int32_t triangle = -1; // the ground triangle under it (-1: none)
};

// Reads every "object" element of the document's root, whole before anything is used:
// "index" is required and not negative, "instance" not negative, "sample" and "triangle"
// at least -1, each a whole number. False with the element and key at fault in `error`,
// `out` then empty; other elements are ignored.
bool ReadPhyFileObjects(const char* fileName, std::vector<PhyFileObject>& out, std::string* error);

// The race world's collidable objects from the description (CGameWorld::LoadDeformableObjects):
// false, the world's objects then registered the default way, when the description cannot
// be used (the reason in `error`).
bool LoadInstancedObjects(ZUN::CGameWorld* world, const char* fileName, std::string* error);
