#include "game/flow/director/InitPhaseMacroController.h"

#include <new>
#include <string>

#include "game/flow/machine/IGameFlowHost.h"
#include "game/flow/modules/DUNSettings.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modules/StartReport.h"
#include "game/feedback/SoundInputProviderBuilder.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "game3d/graphic_component/cameras/ShadowController.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/SetManager.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/GraphicsManagerBuilder.h"
#include "libs/onlinelib/OLMatchOptions.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineTrackKeys.h"
#include "libs/onlinelib/StatisticsDescription.h"
#include "platform/engine/Threads.h"
#include "platform/render/Engine.h"

#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/savesystem/AchievementWrapper.h"
#include "libs/savesystem/SaveHeaderTemplates.h"
#include "libs/savesystem/TemplateBinderFactory.h"

namespace {

// The packages whose slots the player picks from a list: the header template the save system
// reads each slot's header with, and the converter that shows it.
struct ListedPackage {
    const char* package;
    SaveSystem::TemplateBinderRegistry::Creator creator;
    const char* converter;
};
const ListedPackage kListedPackages[] = {
    {"Rally", &SaveGame::SRallySaveHeaderObjTemplate::Create, "SRallySaveHeaderObjConverter"},
    {"PartyRally", &SaveGame::PartyRallySaveHeaderObjTemplate::Create, "PartyRallySaveHeaderObjConverter"},
    {"Championship", &SaveGame::SingleChampSaveHeaderObjTemplate::Create, "SingleChampSaveHeaderObjConverter"},
    {"PartyChampionship", &SaveGame::PartyChampSaveHeaderObjTemplate::Create, "PartyChampSaveHeaderObjConverter"},
    {"Career", &SaveGame::CareerSaveHeaderObjTemplate::Create, "CareerSaveHeaderObjConverter"},
};

// The gamma value the options keep for the whole process, whichever correction asks.
float PlayersGamma(const cameralib::CXR_AfxCorrectionBehaviour&) { return DefaultOptionsModule::GetProcessGamma(); }

// The race worlds hand their shadow settings to the program's shadow controller.
RenderLib::ShadowHandOver* ProgramShadowHandOver(ZUN::CThreadManager* threads) { return GetShadowController(threads); }

} // namespace

CInitPhaseMacroController::CInitPhaseMacroController(void* package, IGameFlowHost* host)
    : CMacroController(package), m_pSaveSystem(new (std::nothrow) SaveSystemModule()), m_pHost(host)
{
    // A save-system module that could not be made is refused and its steps are skipped.
    RegisterModule(m_pSaveSystem);
    DeclareSavePackages();
    RegisterModule(&m_profileChange);
    m_invite.SetProfiles(&m_platformInvites);
    RegisterModule(&m_invite);
    RegisterModule(&m_menuPreload);
    RegisterModule(&m_music);
    RegisterModule(&m_gameAudio);
    RegisterModule(&m_resources3d);
    dblib::GetGameStatsRegistry()->Register("ProfileValueTable", &m_profileValues, nullptr);
    // The menu scene follows the menus the director's phases show.
    if (CGDController* director = CGDController::GetInstance())
        m_resources3d.FollowMenuStates(&director->GetStateEventPublisher());
}

void CInitPhaseMacroController::DeclareSavePackages()
{
    if (!m_pSaveSystem) return;
    const ZUN::CObjectId body("Body"), header("Header"), view("ItemSelectionUIView");
    // Every file the core configuration declares has its binder, or nothing is saved.
    m_pSaveSystem->BindFile(ZUN::CObjectId("GameProgression"), header);
    m_pSaveSystem->BindFile(ZUN::CObjectId("GameProgression"), body);
    m_pSaveSystem->BindMemoryFile(ZUN::CObjectId("Career"), ZUN::CObjectId("Profile"));
    SaveSystem::TemplateBinderFactory* templates = SaveSystem::TemplateBinderFactory::GetInstance();
    for (const ListedPackage& p : kListedPackages) {
        const ZUN::CObjectId package(p.package);
        m_pSaveSystem->BindFile(package, header);
        m_pSaveSystem->BindFile(package, body);
        if (templates) templates->Register(package, p.creator);
        m_pSaveSystem->ListSlots(package, view, p.converter);
    }
    m_pSaveSystem->BindFile(ZUN::CObjectId("Phantom"), body);
}

CInitPhaseMacroController::~CInitPhaseMacroController()
{
    // The game-data work reports to this controller: taken off the queue, or waited for
    // while the worker runs it.
    if (m_uiGameDataWork != WorkingThread::kInvalidWorkId) {
        WorkingThread& worker = WorkingThread::GetInstance();
        if (!worker.CancelWork(m_uiGameDataWork))
            while (worker.IsBusy()) ZUN::Sleep(1);
    }
    delete m_pSaveSystem;
    m_pSaveSystem = nullptr;
    dblib::GetGameStatsRegistry()->Unregister(&m_profileValues, nullptr);
}

void CInitPhaseMacroController::OnGameFilesLoaded(bool loaded, const std::string& why)
{
    StartReport::Get().AddResult("game files", loaded, loaded ? std::string("read") : why);
}

void CInitPhaseMacroController::SetUpOnlineStatistics()
{
    // Without the online manager the statistics are set up when it is made.
    if (!ONLINE::CXR_OnlineManager::GetInstance()) return;
    std::string why;
    const bool read = ONLINE::LoadStatisticsDescription(ONLINE::kStatisticsDescriptionFile, &why);
    // The stage keys and the content packs' ghost tables, now that the rallies are known.
    ONLINE::RebuildTrackKeys();
    StartReport::Get().AddResult("online statistics", read, read ? std::string("set up over the game database") : why);
}

void CInitPhaseMacroController::RegisterSaveSerializers()
{
    // Once per program, into the save core's own table: every save and load of the game's
    // records goes through it.
    GameData::RegisterSaveSerializersInCore();
}

void CInitPhaseMacroController::OnGameDataLoadEnded(bool loaded, size_t failedLists)
{
    // The online menus' match options come from the loaded online documents.
    if (loaded) CXR_OLMatchOptions::InstallInto(DB::GetOnlineConfig());
    StartReport::Get().AddResult("game database", loaded,
                                 loaded ? (failedLists == 0 ? std::string("loaded on the worker")
                                                            : std::to_string(failedLists) + " list(s) refused")
                                        : std::string("not loaded"));
}

bool CInitPhaseMacroController::LoadGameData()
{
    IGameFlowHost* app = IGameFlowHost::Serving(m_pHost);
    return !app || app->LoadGameData();
}

bool CInitPhaseMacroController::WaitForAchievements()
{
    IAchievementWrapper* achievements = IAchievementWrapper::GetInstance();
    if (!achievements) return true;
    achievements->Initialize();
    for (;;) {
        ZUN::Sleep(1);
        const int status = achievements->GetStatus();
        if (status == IAchievementWrapper::kStatusAbandon) return false;
        if (status == IAchievementWrapper::kStatusIdle || status == IAchievementWrapper::kStatusReady ||
            status == IAchievementWrapper::kStatusFailed)
            break;
    }
    achievements->Synchronize();
    for (;;) {
        ZUN::Sleep(1);
        const int status = achievements->GetStatus();
        if (status == IAchievementWrapper::kStatusReady || status == IAchievementWrapper::kStatusFailed) break;
    }
    return true;
}

void CInitPhaseMacroController::InitializeResourceSets(ZUN::CEngine* engine)
{
    // The types first: the sets resolve their requests through them. The program goes on
    // without either (nothing is then built), with the reason in the start-up report.
    using namespace ResourceManagement;
    QEL_GraphicResourceManager& graphics = QEL_GraphicResourceManager::GetInstance();
    const bool typesRead = graphics.Initialize("Data\\ResourceDescriptors.xml", engine) || graphics.IsInitialized();
    StartReport::Get().AddResult("resource descriptions", typesRead,
                                 typesRead ? std::string("read") : graphics.GetInitializeError());
    SetManager* sets = SetManager::GetInstance();
    const bool setsRead =
        sets && sets->Initialize("Data/ResourceSetQEL.xml", &graphics, engine ? engine->GetThreadManager() : nullptr);
    StartReport::Get().AddResult("resource sets", setsRead,
                                 setsRead ? std::string("read") : sets ? sets->GetInitializeError() : "no memory");
    // A set that misses resources of a dependency's own dependencies is read all the same.
    if (setsRead)
        for (const std::string& warning : sets->GetBuildWarnings())
            StartReport::Get().Add("resource set warning", StartReport::State::kDone, warning);
    // The drivers' and cars' descriptions name the crews and cars of every race's requests:
    // read before the first race asks for its cars.
    if (typesRead) {
        const ResourceParams none;
        const ZUN::CObjectId type("GfxZunXmlFiles");
        graphics.ImportGfxZunXmlFiles(graphics.MakeResourceId(type, &none, 0), none);
        const bool described =
            QelPilotXmlParser::GetInstance()->GetCount() != 0 && QelVehicleXmlParser::GetInstance()->GetCount() != 0;
        StartReport::Get().AddResult("graphic descriptions", described, graphics.GetDressingReport());
    }
    if (typesRead && setsRead) m_resources3d.GetRaceFactory().SetResourceManagers(&graphics, sets);
    // The menus' 3D world follows the player's view settings; its module runs at the
    // engine's hooks from now on (sets that do not know the world's set refuse it).
    // Without an engine no world could be shown, nor its scenes entered: none is asked for.
    m_resources3d.SetThreadManager(engine ? engine->GetThreadManager() : nullptr);
    m_resources3d.SetWorldManager(engine ? engine->GetWorldManager() : nullptr);
    const CDUNSettings* settings = CDUNSettings::GetInstance();
    if (engine) m_resources3d.RequestMenuWorld(settings ? settings->GetWorldView() : WorldViewSettings());
}

void CInitPhaseMacroController::StartInitialLoading()
{
    IGameFlowHost* app = IGameFlowHost::Serving(m_pHost);
    if (app) app->SetLoadingMark();
    // The achievement service comes up first; one that abandons the start-up ends the step
    // here, the loading mark left set. The resource descriptions and sets join with their
    // loader.
    if (!WaitForAchievements()) return;
    if (m_uiGameDataWork != WorkingThread::kInvalidWorkId) {
        if (app) app->ClearLoadingMark();
        return;
    }
    LoadDB::Register();
    // Every race from now on makes its own graphics manager.
    CXR_GraphicsManagerBuilder::InstallDefault();
    // ... and gives each local car with a sound its sound input.
    SoundInputProviderBuilder::InstallDefault();
    // The race cameras' gamma correction follows the player's gamma option.
    CXR_RaceViewManger::SetGammaValueSource(&PlayersGamma);
    // The race worlds' shadow settings reach the render side through the shadow controller.
    ZUN::CGameWorld::SetShadowHandOverSource(&ProgramShadowHandOver);
    WorkingThread& worker = WorkingThread::GetInstance();
    ZUN::CEngine* engine = app ? app->GetEngine() : nullptr;
    InitializeResourceSets(engine);
    if (worker.Start(engine ? engine->GetThreadManager() : nullptr)) {
        const uint32_t parameter = 0;
        WorkingThread::WorkRequest<uint32_t, IGameDataLoadOwner> request;
        request.workTypeId = LoadDB::kTypeId;
        request.pTarget = this;
        request.pParams = &parameter;
        m_uiGameDataWork = worker.AddWork(request);
    }
    if (IResources3dModule* resources = GetModule<IResources3dModule>()) resources->ApplyGraphicsSettings();
    if (app) app->ClearLoadingMark();
}
