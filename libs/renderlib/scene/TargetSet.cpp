#include "libs/renderlib/scene/TargetSet.h"

#include "libs/genericlib/CountedRef.h"

namespace RenderLib {

void TargetSet::Hold(ZUN::ITexture*& slot, ZUN::ITexture* texture)
{
    if (slot == texture) return;
    ZUN::ObjectRef::AddRef(texture);
    ReleaseCountedRef(slot);
    slot = texture;
}

TargetSet::TargetSet(const TargetSet& other) { *this = other; }

TargetSet& TargetSet::operator=(const TargetSet& other)
{
    if (this == &other) return *this;
    for (int i = 0; i < 4; ++i) Hold(colour[i], other.colour[i]);
    Hold(depth, other.depth);
    Hold(inputColour, other.inputColour);
    Hold(inputDepth, other.inputDepth);
    Hold(shadowMap, other.shadowMap);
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
