/*
 * Copies, releases and compares a set of targets, with one counted reference per texture pointer
 * held. Copy construction goes through assignment, and destruction through Reset.
 */
#include "libs/renderlib/scene/TargetSet.h"

#include "libs/genericlib/CountedRef.h"
#include "platform/render/RenderObject.h"

namespace RenderLib {

// The member initialisers have set the pointers to null by now, so the assignment finds no stale
// reference to drop.
TargetSet::TargetSet(const TargetSet& other) { *this = other; }

TargetSet& TargetSet::operator=(const TargetSet& other)
{
    if (this == &other) return *this;
    for (int i = 0; i < 4; ++i) ZUN::AssignRef(colour[i], other.colour[i]);
    ZUN::AssignRef(depth, other.depth);
    ZUN::AssignRef(inputColour, other.inputColour);
    ZUN::AssignRef(inputDepth, other.inputDepth);
    ZUN::AssignRef(shadowMap, other.shadowMap);
    shadowShading = other.shadowShading;
    colourCount = other.colourCount;
    return *this;
}

TargetSet::~TargetSet() { Reset(); }

void TargetSet::Reset()
{
    for (ZUN::ITexture*& c : colour) ReleaseCountedRef(c);
    ReleaseCountedRef(depth);
    ReleaseCountedRef(inputColour);
    ReleaseCountedRef(inputDepth);
    ReleaseCountedRef(shadowMap);
    shadowShading.Reset();
    colourCount = 0;
}

// Inputs, shadow map and colourCount don't count: sets that differ just in what they read compare
// equal.
bool TargetSet::Equals(const TargetSet& other) const
{
    for (int i = 0; i < 4; ++i)
        if (colour[i] != other.colour[i]) return false;
    return depth == other.depth;
}

bool TargetSet::IsEmpty() const
{
    return !colour[0] && !colour[1] && !colour[2] && !colour[3] && !depth;
}

} // namespace RenderLib
