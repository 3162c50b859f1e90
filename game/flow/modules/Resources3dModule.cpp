// The 3D resources module's showroom cameras, its per-object lists and what it does as the
// menu states change: each state's handler, then the camera the state shows.
#include <algorithm>
#include <string_view>

#include "game/flow/modules/StartupModules.h"
#include "game/flow/modules/StateCameraMapping.h"
#include "game3d/graphic_component/cockpit/BoxCameraMng.h"
#include "libs/cameralib/core/CameraSet.h"
#include "platform/engine/Log.h"

namespace {

const ZUN::LogContext s_resourcesLog("/GAME3D/MENU_WORLD");

using Handler = void (Resources3dModule::*)();

struct StateHandler {
    uint64_t state;
    Handler handler;
};

// The camera names that move the turntable as well.
constexpr std::string_view kFixedCamera = "FixedCamera";
constexpr std::string_view kRotatingCamera = "RotatingCamera";

} // namespace

Resources3dModule::Resources3dModule() : m_pBoxCameraMng(std::make_unique<CXR_BoxCameraMng>()) {}

Resources3dModule::~Resources3dModule()
{
    m_stateSubscription.SetPublisher(nullptr);
    StateCameraMapping::Destroy(m_pStateCameras);
}

bool Resources3dModule::AddEntry(const ZUN::CObjectId& id)
{
    for (const ObjectList& list : m_objectLists)
        if (list.id == id) return false;
    m_objectLists.push_back({id, {}});
    return true;
}

bool Resources3dModule::AddItem(const ZUN::CObjectId& id, uint32_t item)
{
    AddEntry(id);
    for (ObjectList& list : m_objectLists) {
        if (!(list.id == id)) continue;
        if (std::find(list.items.begin(), list.items.end(), item) != list.items.end()) return false;
        return list.items.PushBack(item) != nullptr;
    }
    return false;
}

const ZUN::CGrowableArray<uint32_t>* Resources3dModule::FindItems(const ZUN::CObjectId& id) const
{
    for (const ObjectList& list : m_objectLists)
        if (list.id == id) return &list.items;
    return nullptr;
}

void Resources3dModule::FollowMenuStates(PublisherHelper<FSMMenuStateEventsObserver>* states)
{
    m_stateSubscription.SetPublisher(states);
}

void Resources3dModule::StateMachineObserver::OnStateChanged(const char*, const char*, const char* to,
                                                             const FSMTagArray&, const FSMTagArray&)
{
    m_owner.OnMenuState(to);
}

void Resources3dModule::StateMachineObserver::OnStateReturned(const char*, const char*, const char* to,
                                                              const FSMTagArray&, const FSMTagArray&)
{
    m_owner.OnMenuState(to);
}

void Resources3dModule::OnMenuState(const char* state)
{
    // The handlers by the state name's id, sorted once for the binary search.
    static const std::vector<StateHandler> s_handlers = [] {
        const struct {
            const char* name;
            Handler handler;
        } rows[] = {
            {"Start", &Resources3dModule::EnterStart},
            {"AttractVideoMode", &Resources3dModule::EnterAttractVideo},
            {"ToMainMenu", &Resources3dModule::EnterMainMenuReturn},
            {"ExitState", &Resources3dModule::EnterMainMenuReturn},
            {"MainMenu", &Resources3dModule::EnterMainMenus},
            {"GameModeSelection", &Resources3dModule::EnterMainMenus},
            {"PartyGameModeSelection", &Resources3dModule::EnterMainMenus},
            {"PlayerNumberSelection", &Resources3dModule::EnterMainMenus},
            {"OL_Lobby", &Resources3dModule::EnterMainMenus},
            {"OL_LevelUPLoading", &Resources3dModule::EnterMainMenus},
            {"OL_SearchResults", &Resources3dModule::EnterMainMenus},
            {"OL_Main", &Resources3dModule::EnterMainMenus},
            {"DriverSelection", &Resources3dModule::EnterCarShown},
            {"RallySelection", &Resources3dModule::EnterCarShown},
            {"StageSelection", &Resources3dModule::EnterCarShown},
            {"CategorySelection", &Resources3dModule::EnterCarHidden},
            {"OL_Voting", &Resources3dModule::EnterCarHidden},
            {"Academy", &Resources3dModule::EnterCarHidden},
            {"EnterRaceLoadingOpen", &Resources3dModule::EnterRaceLoadingOpen},
            {"ExitToRace", &Resources3dModule::EnterExitToRace},
            {"ToNextEvent", &Resources3dModule::EnterExitToRace},
        };
        std::vector<StateHandler> table;
        for (const auto& row : rows) table.push_back({ZUN::CObjectId(row.name).Get64(), row.handler});
        std::sort(table.begin(), table.end(), [](const StateHandler& a, const StateHandler& b) { return a.state < b.state; });
        return table;
    }();

    const uint64_t id = ZUN::CObjectId(state ? state : "").Get64();
    const auto found = std::lower_bound(s_handlers.begin(), s_handlers.end(), id,
                                        [](const StateHandler& entry, uint64_t key) { return entry.state < key; });
    if (found != s_handlers.end() && found->state == id) (this->*found->handler)();

    if (!m_pStateCameras || !m_bSceneActive || !IsMenuSceneReady()) return;
    cameralib::CXR_CameraSet* playlists = m_pBoxCameraMng->FindPlaylistSet();
    const ZUN::TString* camera = playlists ? m_pStateCameras->FindCamera(id) : nullptr;
    if (!camera) return;
    playlists->SelectCameraByName(camera->c_str());
    m_pBoxCameraMng->Update(0.0f);
    m_fSteeringAngle = kMenuSteeringAngle;
    if (*camera == kFixedCamera) {
        StopRotation();
        m_fTurntableAngle = 0.0f;
        m_fYawOffset = 0.0f;
        m_fSteeringAngle = 0.0f;
    } else if (*camera == kRotatingCamera) {
        StartRotation();
    }
}

void Resources3dModule::EnableMenuScene()
{
    if (!IsMenuSceneReady()) return;
    // The first time the scene shows, its cameras are set up and the menu states' cameras
    // read; a mapping that does not load leaves every state on the camera it finds.
    if (!m_pBoxCameraMng->IsInitialized()) {
        m_pBoxCameraMng->Initialize(nullptr, kShowRoomScene, kShowRoomCameraFile);
        StateCameraMapping::Destroy(m_pStateCameras);
        m_stateCameraError.clear();
        m_pStateCameras = StateCameraMapping::Load(StateCameraMapping::kFile, &m_stateCameraError);
        if (!m_pStateCameras) s_resourcesLog.Log(1, "%s", m_stateCameraError.c_str());
    }
    m_bSceneActive = true;
}

void Resources3dModule::DisableMenuScene() { m_bSceneActive = false; }

void Resources3dModule::ShowCar() { m_bCarVisible = true; }

void Resources3dModule::EnterStart()
{
    m_menuSet = ZUN::CObjectId("Menu");
    EnableMenuScene();
    ShowCar();
    m_fSteeringAngle = kMenuSteeringAngle;
}

void Resources3dModule::EnterAttractVideo() { DisableMenuScene(); }

void Resources3dModule::EnterMainMenuReturn() { m_bMainMenuReturn = true; }

void Resources3dModule::EnterMainMenus()
{
    m_menuSet = ZUN::CObjectId("Menu");
    ShowCar();
    m_fTurntableAngle = 0.0f;
    m_fRotationSpeed = 0.0f;
    m_fYawOffset = 0.0f;
}

void Resources3dModule::EnterCarShown() { ShowCar(); }

void Resources3dModule::EnterCarHidden() { HideCar(); }

void Resources3dModule::EnterRaceLoadingOpen()
{
    m_bDeferredUnload = true;
    HideCar();
    DisableMenuScene();
}

void Resources3dModule::EnterExitToRace()
{
    // The shown car fades out from full.
    m_iFadeState = 2;
    m_fFadeProgress = 1.0f;
}
