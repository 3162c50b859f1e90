#include "game3d/resources/ResourceWorks.h"

#include "game3d/resources/CockpitConfigParam.h"
#include "game3d/resources/LoadDB.h"
#include "game3d/resources/MenuWorldSettingParam.h"
#include "game3d/resources/PilotConfigParam.h"
#include "game3d/resources/VehicleConfigParam.h"
#include "game3d/resources/WorkingThread.h"

namespace ResourceManagement {

namespace {

template <typename T>
const T* CustomOf(const ResourceParams& request)
{
    return dynamic_cast<const T*>(request.GetCustomParam());
}

// The texture builders' livery, null when the request carries no car settings.
const CrewLiveryInfo* LiveryOf(const ResourceParams& request)
{
    const VehicleConfigParam* car = CustomOf<VehicleConfigParam>(request);
    return car ? &car->m_customization.m_crewLivery : nullptr;
}

} // namespace

Resource* CreateTrackWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateTrack(id, request);
}

Resource* ImportShadersWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.ImportShaders(id, request);
}

Resource* ImportPhantomSplineTexturesWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.ImportPhantomSplineTextures(id, request);
}

Resource* ImportGfxZunXmlFilesWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.ImportGfxZunXmlFiles(id, request);
}

// Without its view settings the menu world is not built.
Resource* CreateMenuWorldWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    const MenuWorldSettingParam* settings = CustomOf<MenuWorldSettingParam>(request);
    return settings ? manager.CreateMenuWorld(id, request, settings->m_settings) : nullptr;
}

Resource* CreatePhantomCarWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreatePhantomCar(id, request);
}

Resource* CreateCustomTexturePoolWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    // The pool is one per program: the request does not select it.
    (void)request;
    return manager.CreateCustomTexturePool(id);
}

Resource* CreateTyreTextureWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateTyreTexture(id, request);
}

Resource* CreateRaceCarWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateRaceCar(id, request, CustomOf<VehicleConfigParam>(request));
}

Resource* CreateTrackSignWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateTrackSign(id, m_params.typeId, request);
}

Resource* CreateCrewIndividualWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateCrewIndividual(id, m_params.typeId, request, CustomOf<PilotConfigParam>(request));
}

Resource* CreateHandsWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateHands(id, request, CustomOf<PilotConfigParam>(request));
}

Resource* CreateCockpitWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateCockpit(id, request, CustomOf<CockpitConfigParam>(request));
}

Resource* LinkCockpitAndHandsWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.LinkCockpitAndHands(id, request, CustomOf<CockpitConfigParam>(request));
}

Resource* LinkRaceCarAndCrewWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.LinkRaceCarAndCrew(id, request);
}

Resource* LinkMenuCarWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.LinkMenuCar(id, request);
}

Resource* CreateDriverNameWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateDriverName(id, request);
}

Resource* CreateDriverNameTexturePoolWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateDriverNameTexturePool(id, request);
}

Resource* CreateCarMeshPriority::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    (void)request;
    return manager.CreateCarMeshPriority(id);
}

Resource* ImportParticleSystem::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.ImportParticleSystem(id, request);
}

Resource* ImportParticleType::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.ImportParticleType(id, request);
}

Resource* CreateTextureDetailWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateTextureDetail(id, request, LiveryOf(request));
}

Resource* CreateLiveryTextureWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateLiveryTexture(id, request, LiveryOf(request));
}

Resource* CreateGlassTextureWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateGlassTexture(id, request, LiveryOf(request));
}

Resource* CreateGlassMaskWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CreateGlassMask(id, request, LiveryOf(request));
}

Resource* CustomizeCarWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.CustomizeCar(id, request);
}

Resource* InitTextureWriterWork::Build(IGameGraphicResourceManager& manager, const ZUN::CObjectId& id, const ResourceParams& request)
{
    return manager.InitTextureWriter(id, request);
}

WorkBase* CreateLoadDB() { return MemNew<LoadDB>(); }

const ResourceWorkCreator kResourceWorks[kResourceWorkCount] = {
    {CreateTrackWork::kTypeId, &CreateTrackWork::Create},
    {ImportShadersWork::kTypeId, &ImportShadersWork::Create},
    {ImportPhantomSplineTexturesWork::kTypeId, &ImportPhantomSplineTexturesWork::Create},
    {ImportGfxZunXmlFilesWork::kTypeId, &ImportGfxZunXmlFilesWork::Create},
    {CreateMenuWorldWork::kTypeId, &CreateMenuWorldWork::Create},
    {CreatePhantomCarWork::kTypeId, &CreatePhantomCarWork::Create},
    {CreateCustomTexturePoolWork::kTypeId, &CreateCustomTexturePoolWork::Create},
    {CreateTyreTextureWork::kTypeId, &CreateTyreTextureWork::Create},
    {CreateRaceCarWork::kTypeId, &CreateRaceCarWork::Create},
    {CreateTrackSignWork::kTypeId, &CreateTrackSignWork::Create},
    {CreateCrewIndividualWork::kTypeId, &CreateCrewIndividualWork::Create},
    {CreateHandsWork::kTypeId, &CreateHandsWork::Create},
    {CreateCockpitWork::kTypeId, &CreateCockpitWork::Create},
    {LinkCockpitAndHandsWork::kTypeId, &LinkCockpitAndHandsWork::Create},
    {LinkRaceCarAndCrewWork::kTypeId, &LinkRaceCarAndCrewWork::Create},
    {LinkMenuCarWork::kTypeId, &LinkMenuCarWork::Create},
    {CreateDriverNameWork::kTypeId, &CreateDriverNameWork::Create},
    {CreateDriverNameTexturePoolWork::kTypeId, &CreateDriverNameTexturePoolWork::Create},
    {CreateCarMeshPriority::kTypeId, &CreateCarMeshPriority::Create},
    {ImportParticleSystem::kTypeId, &ImportParticleSystem::Create},
    {ImportParticleType::kTypeId, &ImportParticleType::Create},
    {CreateTextureDetailWork::kTypeId, &CreateTextureDetailWork::Create},
    {CreateLiveryTextureWork::kTypeId, &CreateLiveryTextureWork::Create},
    {CreateGlassTextureWork::kTypeId, &CreateGlassTextureWork::Create},
    {CreateGlassMaskWork::kTypeId, &CreateGlassMaskWork::Create},
    {CustomizeCarWork::kTypeId, &CustomizeCarWork::Create},
    {InitTextureWriterWork::kTypeId, &InitTextureWriterWork::Create},
    {LoadDB::kTypeId, &CreateLoadDB},
};

void RegisterResourceWorks()
{
    WorksRegistry* registry = WorksRegistry::GetInstance();
    if (!registry) return;
    for (const ResourceWorkCreator& w : kResourceWorks) registry->RegisterCreator(w.typeId, w.create);
}

} // namespace ResourceManagement
