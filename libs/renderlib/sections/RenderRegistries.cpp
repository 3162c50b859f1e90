/*
 * Creates render objects by class id through their registries and hands them over already wired: a
 * section with its plug-in, a plug-in with its sorter. It also keeps the list of kinds that other
 * sources announce from static initialisers. RegisterWorldConstructionKinds must run before
 * sections or sorters of those kinds can be created.
 */
#include "libs/renderlib/sections/RenderRegistries.h"

#include <vector>

#include "libs/renderlib/sections/ClassIds.h"

namespace RenderLib {

template <typename Base>
static Base* CreateFrom(uint32_t classId)
{
    // A registry that doesn't exist gives null, just as an unknown id does.
    auto* registry = ZUN::TRegistry<Base, unsigned int>::GetInstance();
    return registry ? registry->Create(classId) : nullptr;
}

CWorldScene* CreateScene(uint32_t classId) { return CreateFrom<CWorldScene>(classId); }

IRenderFunction* CreateRenderFunction(uint32_t classId, Base3dWorld* world, CWorldRenderSection* owner,
                                      const char* name)
{
    IRenderFunction* function = CreateFrom<IRenderFunction>(classId);
    if (function) function->Setup(world, owner, name);
    return function;
}

CSorter* CreateSorter(uint32_t classId) { return classId == kSorterNone ? nullptr : CreateFrom<CSorter>(classId); }

CWRSPlugInInterface* CreatePlugIn(uint32_t classId) { return CreateFrom<CWRSPlugInInterface>(classId); }

CWRSPlugInInterface* CreatePlugInWithSorter(uint32_t plugInId, uint32_t sorterId)
{
    CWRSPlugInInterface* plugIn = CreatePlugIn(plugInId);
    if (!plugIn) return nullptr;
    // An unknown sorter id is no failure: the plug-in is returned without a sorter.
    if (CSorter* sorter = CreateSorter(sorterId)) {
        plugIn->SetSorter(sorter);
    }
    return plugIn;
}

CWorldRenderSection* CreateRenderSectionById(uint32_t sectionId, uint32_t plugInId, uint32_t sorterId,
                                             int32_t reflectionMode)
{
    if (sectionId == kSectionNull) return nullptr;
    CWorldRenderSection* section = CreateFrom<CWorldRenderSection>(sectionId);
    if (!section) return nullptr;
    // With kPlugInNone the sort plug-in is used and sorterId is ignored.
    CWRSPlugInInterface* plugIn =
        plugInId == kPlugInNone ? CreatePlugIn(kPlugInSort) : CreatePlugInWithSorter(plugInId, sorterId);
    if (plugIn) section->SetPlugIn(plugIn);
    section->SetReflectionMode(reflectionMode);
    return section;
}

namespace {

// One announced kind; `registered` keeps a second world construction from registering
// it again.
struct Announced {
    uint32_t classId;
    // One of the two creators is set and the other is null, which decides the registry the kind
    // goes to.
    SectionRegistry::Creator section;
    SorterRegistry::Creator sorter;
    bool registered;
};

std::vector<Announced>& AnnouncedKinds()
{
    // Built on the first call, so announcements from static initialisers find it ready in whatever
    // order they run.
    static std::vector<Announced> s_kinds;
    return s_kinds;
}

} // namespace

void AnnounceWorldConstructionSection(uint32_t classId, SectionRegistry::Creator creator)
{
    AnnouncedKinds().push_back({classId, creator, nullptr, false});
}

void AnnounceWorldConstructionSorter(uint32_t classId, SorterRegistry::Creator creator)
{
    AnnouncedKinds().push_back({classId, nullptr, creator, false});
}

size_t RegisterWorldConstructionKinds()
{
    size_t done = 0;
    for (Announced& a : AnnouncedKinds()) {
        if (a.registered) continue;
        bool ok = false;
        if (a.section) {
            if (auto* r = SectionRegistry::GetInstance()) ok = r->RegisterCreator(a.classId, a.section);
        } else if (auto* r = SorterRegistry::GetInstance()) {
            ok = r->RegisterCreator(a.classId, a.sorter);
        }
        // A refused kind stays unmarked and is tried again: of three announced with one refused,
        // this returns 2 and the next call tries just that one.
        if (ok) {
            a.registered = true;
            ++done;
        }
    }
    return done;
}

} // namespace RenderLib
