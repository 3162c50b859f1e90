// The five registries through which the world XML creates sections, scenes, render
// functions, plug-ins and sorters by class id, and the creation functions over them. A
// new object has no reference yet: its holder adds one.
#pragma once
#include <cstdint>

#include "libs/genericlib/Registry.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/RenderFunction.h"
#include "libs/renderlib/sections/Sorter.h"
#include "libs/renderlib/sections/WRSPlugInInterface.h"
#include "libs/renderlib/sections/WorldRenderSection.h"

namespace RenderLib {

using SectionRegistry = ZUN::TRegistry<CWorldRenderSection, unsigned int>;
using SceneRegistry = ZUN::TRegistry<CWorldScene, unsigned int>;
using RenderFunctionRegistry = ZUN::TRegistry<IRenderFunction, unsigned int>;
using PlugInRegistry = ZUN::TRegistry<CWRSPlugInInterface, unsigned int>;
using SorterRegistry = ZUN::TRegistry<CSorter, unsigned int>;

// The section of the class, with its plug-in ("Sort" when the plug-in id is 0, else the
// plug-in with the sorter) and reflection mode. Null for an id without a class ("Null"
// and the ids standing for it included).
CWorldRenderSection* CreateRenderSectionById(uint32_t sectionId, uint32_t plugInId, uint32_t sorterId,
                                             int32_t reflectionMode);
CWorldScene* CreateScene(uint32_t classId);
// Null for an id without a class; the function is set up for the world, the entry's
// section (or null) and its name.
IRenderFunction* CreateRenderFunction(uint32_t classId, Base3dWorld* world = nullptr,
                                      CWorldRenderSection* owner = nullptr, const char* name = nullptr);
// Null for 0 ("None") and for an id without a class.
CSorter* CreateSorter(uint32_t classId);
CWRSPlugInInterface* CreatePlugIn(uint32_t classId);
// The plug-in with the sorter of `sorterId` (none for 0).
CWRSPlugInInterface* CreatePlugInWithSorter(uint32_t plugInId, uint32_t sorterId);

// Kinds registered when the first world is constructed rather than at start-up: their
// source files announce them from static initialisers; the world's constructor calls
// RegisterWorldConstructionKinds, which registers each announced kind once.
void AnnounceWorldConstructionSection(uint32_t classId, SectionRegistry::Creator creator);
void AnnounceWorldConstructionSorter(uint32_t classId, SorterRegistry::Creator creator);
// Registers what was announced and not registered yet; returns how many it registered.
size_t RegisterWorldConstructionKinds();

template <typename Derived>
struct TWorldSectionRegistrar {
    explicit TWorldSectionRegistrar(uint32_t classId)
    {
        AnnounceWorldConstructionSection(classId, []() -> CWorldRenderSection* { return MemNew<Derived>(); });
    }
};

template <typename Derived>
struct TWorldSorterRegistrar {
    explicit TWorldSorterRegistrar(uint32_t classId)
    {
        AnnounceWorldConstructionSorter(classId, []() -> CSorter* { return MemNew<Derived>(); });
    }
};

} // namespace RenderLib
