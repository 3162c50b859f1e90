// The upgradable part registry.
#include "game/components/UpgradablePartFactory.h"

#include "libs/genericlib/Memory.h"

UpgradablePartFactory::UpgradablePartFactory() { m_prototypes.Reserve(4); }

UpgradablePartFactory::~UpgradablePartFactory()
{
    Clear();
    m_prototypes.Destroy();
}

bool UpgradablePartFactory::Register(const UpgradablePart& prototype)
{
    // The registry keeps its own copy, so the caller's prototype may go away after the call.
    UpgradablePart* copy = MemNew<UpgradablePart>(prototype);
    if (!copy) return false;
    if (m_prototypes.PushBack(copy)) return true;
    MemDeleteObject(copy);
    return false;
}

const UpgradablePart* UpgradablePartFactory::Find(const Request& request) const
{
    // Level is not compared: requests for levels 1 and 3 with equal key words find the same
    // prototype.
    for (const UpgradablePart* p : m_prototypes)
        if (p->Key[0] == request.Key[0] && p->Key[1] == request.Key[1]) return p;
    return nullptr;
}

UpgradablePart* UpgradablePartFactory::Create(const Request& request) const
{
    const UpgradablePart* prototype = Find(request);
    // The copy carries the prototype's Level and Value; nothing is taken over from the request.
    return prototype ? MemNew<UpgradablePart>(*prototype) : nullptr;
}

void UpgradablePartFactory::Clear()
{
    for (UpgradablePart* p : m_prototypes) MemDeleteObject(p);
    m_prototypes.Clear();
}
