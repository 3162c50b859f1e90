// Choosing a component within one catalogue entry.
#include "game/components/ComponentsConfiguration.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(ComponentsConfiguration, "ComponentsConfiguration")
{
    c.Member("vehicleID", &ComponentsConfiguration::vehicleID);
    c.Member("pilotID", &ComponentsConfiguration::pilotID);
    c.Member("teamID", &ComponentsConfiguration::teamID);
    c.Member("Component", &ComponentsConfiguration::Component);
}

// The configuration owns its components and deletes them from last to first.
ComponentsConfiguration::~ComponentsConfiguration()
{
    for (size_t i = Component.Count(); i-- > 0;) MemDeleteObject(Component[i]);
    Component.Destroy();
}

namespace {

// 1 for the same key, 0 for the wildcard, -1 for another key.
int KeyScore(const ZUN::CObjectId& own, const ZUN::CObjectId& asked)
{
    // The exact comparison comes first, so asking for the wildcard key itself scores 1 against a
    // wildcard entry.
    if (own.IsEqual(asked)) return 1;
    return own.IsEqual(kDefaultComponentsKey) ? 0 : -1;
}

} // namespace

// Adds up the three keys, giving 0 to 3, or -1 as soon as one key belongs to something else. The
// same vehicle and team with a wildcard pilot score 1 + 0 + 1 = 2; an entry of wildcards alone
// still fits, with 0.
int ComponentsConfiguration::MatchScore(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& pilot,
                                        const ZUN::CObjectId& team) const
{
    const int scores[] = {KeyScore(vehicleID, vehicle), KeyScore(pilotID, pilot), KeyScore(teamID, team)};
    int sum = 0;
    for (int s : scores) {
        if (s < 0) return -1;
        sum += s;
    }
    return sum;
}

// Empty slots are passed over, and the first component of the class in list order wins.
GameObjectComponent* ComponentsConfiguration::FindComponent(uint64_t classId) const
{
    for (GameObjectComponent* component : Component)
        if (component && component->IsOfClass(classId)) return component;
    return nullptr;
}

size_t ComponentsConfiguration::RemoveEmptySlots()
{
    size_t removed = 0;
    // Going backwards means a removal shifts only entries already checked, so no slot is skipped.
    for (size_t i = Component.Count(); i-- > 0;) {
        if (Component[i]) continue;
        Component.RemoveAt(i);
        ++removed;
    }
    return removed;
}
