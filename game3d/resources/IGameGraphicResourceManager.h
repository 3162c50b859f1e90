// The game's graphic resource manager as the construction works see it: their target, with
// one builder per resource type. A builder answers the registered resource or null; a
// builder this program does not have yet answers null, so its work fails and the set
// manager tells its observers (nothing waits for it).
#pragma once
#include "game3d/resources/GraphicResourceManagerBase.h"

struct WorldViewSettings;

namespace ResourceManagement {

struct CrewLiveryInfo;
class CockpitConfigParam;
class PilotConfigParam;
class VehicleConfigParam;

class IGameGraphicResourceManager : public GraphicResourceManagerBase {
public:
    using Id = ZUN::CObjectId;
    using Params = ResourceParams;

    // The interface's unused slot: null for any arguments.
    virtual Resource* Unused(const Id&, const Id&, const Params&) { return nullptr; }

    virtual Resource* CreateTrack(const Id&, const Params&) { return nullptr; }
    virtual Resource* CreateTrackSign(const Id&, const Id&, const Params&) { return nullptr; }
    virtual Resource* ImportShaders(const Id&, const Params&) { return nullptr; }
    virtual Resource* ImportGfxZunXmlFiles(const Id&, const Params&) { return nullptr; }
    virtual Resource* ImportPhantomSplineTextures(const Id&, const Params&) { return nullptr; }

    virtual Resource* CreateCustomTexturePool(const Id&) { return nullptr; }
    virtual Resource* CreateMenuWorld(const Id&, const Params&, const WorldViewSettings&) { return nullptr; }
    virtual Resource* LinkMenuCar(const Id&, const Params&) { return nullptr; }
    virtual Resource* CustomizeCar(const Id&, const Params&) { return nullptr; }
    virtual Resource* InitTextureWriter(const Id&, const Params&) { return nullptr; }
    virtual Resource* CreateTyreTexture(const Id&, const Params&) { return nullptr; }
    virtual Resource* CreateRaceCar(const Id&, const Params&, const VehicleConfigParam*) { return nullptr; }
    virtual Resource* CreatePhantomCar(const Id&, const Params&) { return nullptr; }
    virtual Resource* CreateCrewIndividual(const Id&, const Id&, const Params&, const PilotConfigParam*)
    {
        return nullptr;
    }
    virtual Resource* CreateCockpit(const Id&, const Params&, const CockpitConfigParam*) { return nullptr; }
    virtual Resource* CreateHands(const Id&, const Params&, const PilotConfigParam*) { return nullptr; }
    virtual Resource* LinkCockpitAndHands(const Id&, const Params&, const CockpitConfigParam*) { return nullptr; }
    virtual Resource* LinkRaceCarAndCrew(const Id&, const Params&) { return nullptr; }
    virtual Resource* CreateDriverName(const Id&, const Params&) { return nullptr; }
    virtual Resource* CreateDriverNameTexturePool(const Id&, const Params&) { return nullptr; }
    virtual Resource* CreateTextureDetail(const Id&, const Params&, const CrewLiveryInfo*) { return nullptr; }
    virtual Resource* CreateLiveryTexture(const Id&, const Params&, const CrewLiveryInfo*) { return nullptr; }
    virtual Resource* CreateGlassTexture(const Id&, const Params&, const CrewLiveryInfo*) { return nullptr; }
    virtual Resource* CreateGlassMask(const Id&, const Params&, const CrewLiveryInfo*) { return nullptr; }
    virtual Resource* CreateCarMeshPriority(const Id&) { return nullptr; }
    virtual Resource* ImportParticleSystem(const Id&, const Params&) { return nullptr; }
    virtual Resource* ImportParticleType(const Id&, const Params&) { return nullptr; }
};

} // namespace ResourceManagement
