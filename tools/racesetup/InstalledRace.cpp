#include "tools/racesetup/InstalledRace.h"

#include "game/feedback/SoundInputProviderBuilder.h"
#include "game/race/RaceConfigManager.h"
#include "game3d/graphic_component/cockpit/GameVehicleComponentMaker.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/graphics/GraphicsManagerBuilder.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "libs/iolib/FileLayer.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Threads.h"

#include <chrono>
#include <string>

namespace {

constexpr const char kArchiveList[] = "mixfiles.lst";
constexpr const char kMaterialsFile[] = "Data\\Materials.xml";
constexpr const char kGroupsFile[] = "Data\\MaterialsGroups.xml";
constexpr const char kVehicleCatalogue[] = "Data\\Physics\\VehicleProperties.xml";
constexpr const char kRaceConfigs[] = "Data\\Race\\RaceConfigs.xml";
constexpr const char kActionMaps[] = "Data\\GameActionMap.map";
// Wall-clock time the construction may take (the worker steps are waited for a frame at a
// time): a frame count ran out on a loaded machine under the sanitizers before the worker was
// done with a full grid.
constexpr std::chrono::seconds kConstructionTime{120};

bool LoadActionMaps(ZUN::CInputManager& input, std::string& why)
{
    CEnFile* file = CreateEnFile();
    if (!file) {
        why = "no memory for a file";
        return false;
    }
    int64_t size = 0;
    uint8_t* block = file->Open(kActionMaps, "rb") ? ReadWholeFileBlock(*file, &size) : nullptr;
    file->Release();
    if (!block) {
        why = std::string(kActionMaps) + " cannot be read";
        return false;
    }
    const bool loaded = input.LoadActionMaps(std::string_view(reinterpret_cast<const char*>(block), size_t(size)), &why);
    MemFreeAligned(block);
    return loaded;
}

} // namespace

InstalledRace::InstalledRace() = default;

InstalledRace::~InstalledRace() { Release(); }

bool InstalledRace::LoadRaceData(std::string& why)
{
    if (!MountInstallationArchives(kArchiveList)) {
        why = std::string(kArchiveList) + " cannot be read";
        return false;
    }
    if (!RaceConfigManager::GetInstance()->Load(kRaceConfigs)) {
        why = std::string(kRaceConfigs) + " cannot be read";
        return false;
    }
    std::string scheduleError;
    if (!UpdateScheduler::LoadConfiguration(kRaceSchedulerConfigurationFile, &scheduleError)) {
        why = "the race schedule is refused: " + scheduleError;
        return false;
    }
    CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
    if (materials->LoadMaterials(kMaterialsFile) || materials->LoadGroups(kGroupsFile)) {
        why = std::string("the collision materials cannot be loaded: ") + materials->GetLastError();
        return false;
    }
    Physics::WorldFactory* factory = Physics::WorldFactory::GetInstance();
    if (!Physics::LoadVehicleWorldData(*factory)) {
        why = "the shared physics data cannot be loaded: " + factory->GetLoadError();
        return false;
    }
    // The race's world as the game ships it: rigid bodies on Bullet.
    using Pool = Physics::PhysicsMemoryPool;
    const Pool::SetupResult pool = SetupBulletMemory(0);
    if (pool != Pool::SetupResult::Ready && pool != Pool::SetupResult::AlreadySet) {
        why = "the physics memory pool cannot be set up";
        return false;
    }
    factory->SetBuilder(MemNew<Physics::BulletWorld::Builder>());
    if (!Physics::LoadVehicleProperties(kVehicleCatalogue)) {
        why = std::string(kVehicleCatalogue) + " cannot be read";
        return false;
    }
    // The computer drivers' parameters and driver table, as the game loads them at start-up.
    AIConfig* ai = AIConfig::GetInstance();
    if (!ai) {
        why = "no memory for the computer drivers' configuration";
        return false;
    }
    // A value refused in either file (out of its range, not a number) refuses the race,
    // naming the file and the key: the drivers would otherwise race on its default.
    std::string aiReport;
    if (!ai->Load(&aiReport) || !aiReport.empty()) {
        why = "the computer drivers' configuration: " + aiReport;
        return false;
    }
    return true;
}

bool InstalledRace::AddStage(const Stage& stage)
{
    auto* entry = MemNew<CTrackGfxZun>();
    if (!entry) return false;
    entry->m_id = stage.track;
    entry->m_szId = stage.name;
    entry->m_szSceneFile = stage.scene;
    entry->m_szTerrainType = "GRAV";
    entry->m_szDirtSet = "Standard";
    if (!stage.basePath.empty()) entry->m_szBasePath = stage.basePath;
    CTrackGfxZunMng::GetInstance()->AddTrack(ZUN::CObjectId("DEFAULT_CONTENT"), entry);
    return true;
}

bool InstalledRace::SetUpInput(const char* script, std::string& why)
{
    if (!LoadActionMaps(m_input, why) || !m_input.LoadScript(script, &why)) return false;
    m_player.SetControlMode(0);
    m_player.SetActionMapIndex(m_input.FindActionMap("GameActionMap", 0));
    return true;
}

bool InstalledRace::Build(const CAbsRaceSettings& settings, std::string& why)
{
    if (m_pData) {
        why = "a race is built already";
        return false;
    }
    if (!m_worker.Start(&m_engine)) {
        why = "the worker cannot be started";
        return false;
    }
    m_bWorkerStarted = true;
    // The races make their own graphics and the cars' sounds and sound inputs, as in the game.
    CXR_GraphicsManagerBuilder::InstallDefault();
    SoundInputProviderBuilder::InstallDefault();
    // The cars, crews and cockpit are resources of the installation's sets, built on the
    // worker.
    m_pResources = std::make_unique<RaceConstruction::RaceResourceManagers>(m_worker);
    if (!m_pResources->SetUp(m_engine, &GameVehicleComponentMaker::GetInstance(), why)) {
        why = "the resource sets cannot be set up: " + why;
        m_worker.Stop();
        m_bWorkerStarted = false;
        return false;
    }
    m_pResources->HandTo(m_factory);
    m_pData = m_factory.CreateRaceData(settings, RaceConstruction::RaceRequest{}, &m_engine, &m_input, &m_worker);
    if (!m_pData) {
        why = "no memory for the race's construction";
        m_worker.Stop();
        m_bWorkerStarted = false;
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + kConstructionTime;
    for (int i = 0; !m_pData->m_bReady && std::chrono::steady_clock::now() < until; ++i) {
        ZUN::Sleep(i > 20 ? 1 : 0);
        m_engine.RunFrame();
    }
    m_worker.Stop();
    m_bWorkerStarted = false;
    if (!m_pData->m_bReady) {
        why = "the race cannot be built: it did not finish within " + std::to_string(kConstructionTime.count()) + " s" +
              (m_pData->m_report.empty() ? std::string() : "; " + m_pData->m_report);
        return false;
    }
    if (m_pData->IsFailed() || !m_pData->m_pRace) {
        why = "the race cannot be built: " + (m_pData->m_report.empty() ? std::string("it gave no reason") : m_pData->m_report);
        return false;
    }
    m_fTime = 0.0f;
    return true;
}

CXR_BaseVehicle* InstalledRace::BindPlayer(int index)
{
    CRace* race = Race();
    CXR_BaseVehicle* vehicle = race ? race->GetVehicleManager()->GetVehicle(index) : nullptr;
    CXR_PhysicsComponent* car = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    if (!car) return nullptr;
    if (m_pBoundCar != car) car->AddObserver(race);
    m_pBoundCar = car;
    if (m_player.GetFilter()) m_player.GetFilter()->SetVehicle(car);
    race->SetInputPeripheral(index, &m_player);
    return vehicle;
}

void InstalledRace::Step()
{
    CRace* race = Race();
    if (!race) return;
    const float step = GetRaceCycleLength();
    m_input.Update();
    // An online race reads the session's clock and runs its online manager's frame here;
    // the tool keeps to one fixed step a frame.
    if (auto* online = dynamic_cast<CRaceOnline*>(race)) online->AdjustTimeStep(step);
    race->FixedStep();
    race->RunScheduledUpdates();
    m_fTime += step;
    race->Update(0, step, step);
}

void InstalledRace::Release()
{
    if (m_bWorkerStarted) {
        m_worker.Stop();
        m_bWorkerStarted = false;
    }
    if (m_pData) {
        RaceConstruction::ReleaseRaceData(m_pData);
        m_pData = nullptr;
    }
    m_pBoundCar = nullptr;
    if (m_pResources) {
        // The factory's steps let go of the managers before they go.
        m_factory.SetResourceManagers(nullptr, nullptr);
        // The cars' graphics go at the engine's synchronisation point.
        m_pResources->UnloadAll();
        m_engine.RunFrame();
        m_pResources.reset();
    }
}
