// The construction works: one per resource type that is built rather than loaded. Each is
// a thin adapter, run on the worker (or at once inside another build), that hands its
// resource id, type and request to one builder of the game's graphic resource manager and
// answers whether a resource came back; the builder registers it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game3d/resources/IGameGraphicResourceManager.h"
#include "game3d/resources/ResourceWorkParams.h"
#include "game3d/resources/WorkBase.h"
#include "libs/genericlib/Memory.h"

namespace ResourceManagement {

using ResourceWork = WorkWP<ResourceWorkParams, IGameGraphicResourceManager>;

// The type id and the works registry's creator of one work class; a new work has the
// empty-name resource and type ids, instance -1, an empty request and no target.
template <typename TWork, uint64_t kId>
class ResourceWorkOf : public ResourceWork {
public:
    static constexpr uint64_t kTypeId = kId;
    uint64_t GetTypeId() const override { return kId; }
    // Null when the engine allocator has no room.
    static WorkBase* Create() { return MemNew<TWork>(); }

protected:
    // The target's builder answered a resource (false without a target).
    bool DoWork() override
    {
        IGameGraphicResourceManager* target = GetTarget();
        return target && static_cast<TWork*>(this)->Build(*target, m_params.resource.id, m_params.request) != nullptr;
    }
};

class CreateTrackWork : public ResourceWorkOf<CreateTrackWork, 0x724A5AC13AB6759Cull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class ImportShadersWork : public ResourceWorkOf<ImportShadersWork, 0x4B96CE2F7685C90Aull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class ImportPhantomSplineTexturesWork : public ResourceWorkOf<ImportPhantomSplineTexturesWork, 0xD9EA512A3BCF0D5Full> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class ImportGfxZunXmlFilesWork : public ResourceWorkOf<ImportGfxZunXmlFilesWork, 0x1AC923A3AE03DB76ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateMenuWorldWork : public ResourceWorkOf<CreateMenuWorldWork, 0xDE40CC59C3963FC5ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreatePhantomCarWork : public ResourceWorkOf<CreatePhantomCarWork, 0x60F9BF1131F9BF4Aull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateCustomTexturePoolWork : public ResourceWorkOf<CreateCustomTexturePoolWork, 0x8C97AB9257272CE6ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateTyreTextureWork : public ResourceWorkOf<CreateTyreTextureWork, 0xD3081D889002D011ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateRaceCarWork : public ResourceWorkOf<CreateRaceCarWork, 0xBD6BF36DBA4E4914ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateTrackSignWork : public ResourceWorkOf<CreateTrackSignWork, 0x0CAFDFDB5BC19C15ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateCrewIndividualWork : public ResourceWorkOf<CreateCrewIndividualWork, 0xD58BBD8AC3946070ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateHandsWork : public ResourceWorkOf<CreateHandsWork, 0xEE7B795671E22896ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateCockpitWork : public ResourceWorkOf<CreateCockpitWork, 0xFA706677F2E55C6Cull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class LinkCockpitAndHandsWork : public ResourceWorkOf<LinkCockpitAndHandsWork, 0x317F57487C4DBA30ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class LinkRaceCarAndCrewWork : public ResourceWorkOf<LinkRaceCarAndCrewWork, 0x9B525670FAFC4102ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class LinkMenuCarWork : public ResourceWorkOf<LinkMenuCarWork, 0xB803A37EB85BA5F6ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateDriverNameWork : public ResourceWorkOf<CreateDriverNameWork, 0x8C47E9C2B6A14D9Aull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateDriverNameTexturePoolWork : public ResourceWorkOf<CreateDriverNameTexturePoolWork, 0x53192E7CBAA9187Dull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateCarMeshPriority : public ResourceWorkOf<CreateCarMeshPriority, 0x82119147F5046551ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class ImportParticleSystem : public ResourceWorkOf<ImportParticleSystem, 0x0FC241000B10D2D3ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class ImportParticleType : public ResourceWorkOf<ImportParticleType, 0x244B779D1813E66Aull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateTextureDetailWork : public ResourceWorkOf<CreateTextureDetailWork, 0x3B8ED36FC2B74A81ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateLiveryTextureWork : public ResourceWorkOf<CreateLiveryTextureWork, 0xB58BE23736B86453ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateGlassTextureWork : public ResourceWorkOf<CreateGlassTextureWork, 0x32458261353E7154ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CreateGlassMaskWork : public ResourceWorkOf<CreateGlassMaskWork, 0xCB673373EBB15D62ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class CustomizeCarWork : public ResourceWorkOf<CustomizeCarWork, 0xACFB4A8C4A36B7A4ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

class InitTextureWriterWork : public ResourceWorkOf<InitTextureWriterWork, 0x964018B1101E56E9ull> {
public:
    Resource* Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request);
};

// The work class ids in the order the game's manager registers them (the game-data load
// last), and their creators.
struct ResourceWorkCreator {
    uint64_t typeId;
    WorkBase* (*create)();
};
constexpr size_t kResourceWorkCount = 28;
extern const ResourceWorkCreator kResourceWorks[kResourceWorkCount];
// Files every creator in the works registry (a creator filed again replaces the last).
void RegisterResourceWorks();

} // namespace ResourceManagement
