// Reads the damageable parts of a vehicle from the "DamageablePartList" elements of the
// damage settings file.
#pragma once
#include <memory>
#include <vector>

#include "game/components/DamageablePart.h"
#include "libs/genericlib/GrowableArray.h"

class CXR_XmlElement;

// Builds the effect an element names (null when it names none).
class DamageEffectLoader {
public:
    virtual ~DamageEffectLoader() = default;
    virtual std::unique_ptr<DamageEffect> LoadEffect(const CXR_XmlElement* element) = 0;
};

struct DamagePartLists {
    DamagePartLists() = default;
    DamagePartLists(const DamagePartLists&) = delete;
    DamagePartLists& operator=(const DamagePartLists&) = delete;

    // Both lists own their parts. Updated every step ("FrameTimeCheck").
    ZUN::CGrowableArray<DamageablePart*> EveryStep;
    // Updated when a collision touches the vehicle.
    ZUN::CGrowableArray<DamageablePart*> OnCollision;
    // Parts the vehicle cannot have (the damaged turbo of a car without a turbo).
    std::vector<ZUN::CObjectId> Skipped;

    // The first part of that name, every-step parts first; null when none.
    const DamageablePart* Find(const char* key) const;
    // Takes the part into the list its "FrameTimeCheck" chose; false (the part destroyed)
    // when there is no room.
    bool Add(std::unique_ptr<DamageablePart> part, bool everyStep);
    size_t Count() const { return EveryStep.Count() + OnCollision.Count(); }
    // Parts last first.
    void Clear();
    ~DamagePartLists() { Clear(); }
};

// Appends the parts under the root's "DamageablePartList" children to the lists, which
// must be what the host's FindPart searches: a part's "IsBroken" condition finds only the
// parts read before it. Elements without a "key" or "area" are dropped alone, with a
// message. Returns the number of parts created.
size_t LoadDamageableParts(const CXR_XmlElement* root, const DamageConditionHost* host,
                           DamageEffectLoader* effects, bool vehicleHasTurbo, DamagePartLists& lists);
