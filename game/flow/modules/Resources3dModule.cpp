// The 3D resources module's showroom cameras, its per-object lists and what it does as the
// menu states change (each state's handler, then the camera the state shows); the car on
// the turntable, the resources the menus ask for and the vehicle choices handed to a race.
#include "game/flow/modules/Resources3dModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "game/flow/modules/DUNSettings.h"
#include "game/flow/modules/GameFlowGlobals.h"
#include "game/flow/modules/StateCameraMapping.h"
#include "game3d/graphic_component/cockpit/BoxCameraMng.h"
#include "game3d/graphic_component/dressing/TrackGfxZun.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/FillWheelRecords.h"
#include "game3d/graphic_component/vehicle/BlurWheelBehaviour.h"
#include "game3d/graphic_component/vehicle/WheelBehaviour.h"
#include "game3d/resources/GraphicComponentResource.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/PreLoadingStep.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/renderlib/settings/MaterialResourceSetter.h"
#include "libs/renderlib/settings/MaterialSettings.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/renderlib/world/ThreadWorldHelper.h"
#include "libs/renderlib/world/WorldViewSettings.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/ThreadSync.h"
#include "platform/engine/Threads.h"
#include "platform/render/Object3d.h"
#include "platform/render/ParamSemantic.h"
#include "platform/render/Texture.h"

namespace {

const ZUN::LogContext s_resourcesLog("/GAME3D/MENU_WORLD");

using Handler = void (Resources3dModule::*)();

// Pairs the 64-bit id of a menu state's name with the method to run on it. OnMenuState keeps these
// sorted by the id, so a state change costs a binary search and no string comparisons.
struct StateHandler {
    uint64_t state;
    Handler handler;
};

// The camera names that move the turntable as well.
constexpr std::string_view kFixedCamera = "FixedCamera";
constexpr std::string_view kRotatingCamera = "RotatingCamera";

} // namespace

// The module's part of the engine's frame: the update hook moves the fade and the
// turntable by the engine time gone by, the synchronisation point runs the fade's states;
// once the module is gone the command reports itself done and the manager frees it.
class Resources3dModule::SynchCmd final : public ZUN::ThreadSync {
public:
    // The clock starts at the time of creation, so the first FirstHook measures one frame and not
    // the whole time since the counter began.
    explicit SynchCmd(Resources3dModule* owner) : m_pOwner(owner), m_previous(NowMicroseconds()) {}
    // Freed by the manager (its end, or the engine's): the module no longer points here.
    ~SynchCmd() override
    {
        // Clearing the owner's pointer keeps the module's destructor from detaching a freed
        // command, and lets the next RequestMenuWorld create a new one.
        if (m_pOwner) m_pOwner->m_pSynch = nullptr;
    }
    SynchCmd(const SynchCmd&) = delete;
    SynchCmd& operator=(const SynchCmd&) = delete;
    // After this neither hook touches the module: FirstHook just keeps its clock going, and
    // ThirdHook answers true, which ends the command.
    void Detach() { m_pOwner = nullptr; }

protected:
    void FirstHook() override
    {
        const int64_t now = NowMicroseconds();
        // Microseconds become seconds here: 16667 gone by are passed on as about 0.0167.
        // UpdateFrame caps a long frame itself.
        if (m_pOwner) m_pOwner->UpdateFrame(float(double(now - m_previous) / 1000000.0));
        m_previous = now;
    }
    bool ThirdHook() override
    {
        if (!m_pOwner) return true;
        m_pOwner->SyncPoint();
        return false;
    }

private:
    // The counter is scaled by its frequency: 30000000 ticks at 10000000 per second give 3000000
    // microseconds. If no frequency is reported the raw count is used, which also avoids dividing
    // by zero.
    static int64_t NowMicroseconds()
    {
        int64_t counter = 0, frequency = 0;
        ZUN::QueryPerformanceCounter(&counter);
        ZUN::QueryPerformanceFrequency(&frequency);
        return frequency > 0 ? int64_t(double(counter) * 1000000.0 / double(frequency)) : counter;
    }

    // Not owned, and null once the module has detached itself; each hook tests it before use.
    Resources3dModule* m_pOwner;
    int64_t m_previous;
};

// The camera manager and the car's input are created with the module, and the methods below use
// both without a null test.
Resources3dModule::Resources3dModule()
    : m_pBoxCameraMng(std::make_unique<CXR_BoxCameraMng>()),
      m_pCarInput(std::make_unique<GCLib::BehaviourInputVehicle>())
{
}

Resources3dModule::~Resources3dModule()
{
    // The manager frees the command at its next synchronisation point.
    if (m_pSynch) m_pSynch->Detach();
    // A construction still running keeps its record: the factory's sequence goes with the
    // module and must not run on a freed one.
    if (!ReleaseRaceData()) m_raceFactory.GetSequence().SetData(nullptr);
    // Passing null takes the observer off each resource kind it was registered for, so that a
    // later arrival or withdrawal does not call into a destroyed module.
    ObserveResources(nullptr);
    m_stateSubscription.SetPublisher(nullptr);
    StateCameraMapping::Destroy(m_pStateCameras);
    // The shown car outlives the module (its resource holds it): it must not keep reading
    // the module's input.
    if (m_pDisplayedCarObject) m_pDisplayedCarObject->SetInput(nullptr);
    m_pDisplayedCarObject = nullptr;
    // These give back the references FindTurntable took on the dummy and on the cube texture.
    ZUN::ObjectRef::Release(m_pCarSelectionDummy);
    ZUN::ObjectRef::Release(m_pMenuCubeTexture);
    // A batch the texture writing still holds would be written after it was freed: it is
    // left to the writing rather than freed under it.
    ResourceManagement::QEL_GraphicResourceManager* graphics = m_raceFactory.GetGraphics();
    for (PaintJob& job : m_paintJobs) {
        const bool held = graphics && (graphics->HoldsTextureWrite(job.body) || graphics->HoldsTextureWrite(job.glass) ||
                                       graphics->HoldsTextureWrite(job.mask));
        if (!held) FreePaintJob(job);
    }
}

// A known id answers false and keeps its list as it is, so asking for the same entry again loses
// no items.
bool Resources3dModule::AddEntry(const ZUN::CObjectId& id)
{
    for (const ObjectList& list : m_objectLists)
        if (list.id == id) return false;
    m_objectLists.push_back({id, {}});
    return true;
}

// AddEntry's answer is not needed, since the list exists afterwards either way. False means that
// the item is in the list already or that the array could not take it.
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

// Null means the id has no entry, which differs from an entry whose list is empty. The pointer
// leads into m_objectLists, so it should not be kept across a later AddEntry.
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

// Entering a state and returning to one are handled alike: the state arrived in decides what is
// shown, and the state left and the tags are ignored.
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

// The state's handler runs before its camera is chosen, because the handler may be what makes the
// scene active. On "Start", for example, EnterStart enables the scene and has the state cameras
// loaded, and the lower half of the same call can then select the camera for that state.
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
            {"EnterRaceLoadingClose", &Resources3dModule::EnterRaceLoadingClose},
            {"ExitRaceLoadingClose", &Resources3dModule::ExitRaceLoadingClose},
            {"ExitToRace", &Resources3dModule::EnterExitToRace},
            {"ToNextEvent", &Resources3dModule::EnterExitToRace},
            {"RaceMenu", &Resources3dModule::PrepareForRace},
            {"LeaveRace", &Resources3dModule::EnterLeaveRace},
            {"CareerMainMenu", &Resources3dModule::EnterCareerMainMenu},
        };
        std::vector<StateHandler> table;
        for (const auto& row : rows) table.push_back({ZUN::CObjectId(row.name).Get64(), row.handler});
        // The lookup below is a lower_bound on the id, which gives wrong answers on an unsorted
        // table. The rows above can therefore stay in a readable order.
        std::sort(table.begin(), table.end(), [](const StateHandler& a, const StateHandler& b) { return a.state < b.state; });
        return table;
    }();

    const uint64_t id = ZUN::CObjectId(state ? state : "").Get64();
    const auto found = std::lower_bound(s_handlers.begin(), s_handlers.end(), id,
                                        [](const StateHandler& entry, uint64_t key) { return entry.state < key; });
    // lower_bound stops at the first id that is not smaller, so an unlisted state lands on some
    // neighbour; the equality test keeps that neighbour's handler from running.
    if (found != s_handlers.end() && found->state == id) (this->*found->handler)();

    // States without a handler get here too. Without a loaded mapping, an active scene or a ready
    // world, the camera and the turntable are left as they were.
    if (!m_pStateCameras || !m_bSceneActive || !IsMenuSceneReady()) return;
    cameralib::CXR_CameraSet* playlists = m_pBoxCameraMng->FindPlaylistSet();
    const ZUN::TString* camera = playlists ? m_pStateCameras->FindCamera(id) : nullptr;
    if (!camera) return;
    playlists->SelectCameraByName(camera->c_str());
    // The camera is updated with no time gone by, right after its selection, instead of waiting
    // for the next UpdateFrame.
    m_pBoxCameraMng->Update(0.0f);
    m_fSteeringAngle = kMenuSteeringAngle;
    // The fixed camera stops the turntable at angle zero with the wheels straight, and the
    // rotating one sets it going. A camera of another name leaves the turntable's motion alone and
    // just takes the menus' steering angle set above.
    if (*camera == kFixedCamera) {
        StopRotation();
        m_fTurntableAngle = 0.0f;
        m_fYawOffset = 0.0f;
        m_fSteeringAngle = 0.0f;
    } else if (*camera == kRotatingCamera) {
        StartRotation();
    }
}

// Does nothing until the menu world has arrived, so a caller cannot take m_bSceneActive as set
// afterwards. The view is set on each call, because a withdrawn world clears it and another may
// have come since, while the cameras and the mapping are set up once.
void Resources3dModule::EnableMenuScene()
{
    if (!IsMenuSceneReady()) return;
    // The first time the scene shows, its cameras are set up and the menu states' cameras
    // read; a mapping that does not load leaves every state on the camera it finds.
    // The showroom is seen through the menu world's camera, which the showroom's camera
    // manager drives: the world's scenes draw with the manager's view.
    if (m_pMenuWorld) m_pBoxCameraMng->SetView(m_pMenuWorld->GetCurrentCamera(), m_pMenuWorld);
    if (!m_pBoxCameraMng->IsInitialized()) {
        m_pBoxCameraMng->Initialize(m_pMenuWorld, kShowRoomScene, kShowRoomCameraFile);
        StateCameraMapping::Destroy(m_pStateCameras);
        m_stateCameraError.clear();
        // The old mapping was destroyed first, so a failed load leaves a null pointer, which
        // OnMenuState tests for, and not a stale mapping.
        m_pStateCameras = StateCameraMapping::Load(StateCameraMapping::kFile, &m_stateCameraError);
        if (!m_pStateCameras) s_resourcesLog.Log(1, "%s", m_stateCameraError.c_str());
    }
    // The world's scenes update and draw again from its next synchronisation; its cars
    // reflect the showroom's cube map, not the world's own environment target.
    if (m_pMenuWorld) {
        m_pMenuWorld->SetEnvMapBinding(false);
        m_pMenuWorld->SetEnabledAll(ZUN::kWorldAll);
    }
    m_bSceneActive = true;
}

// An inactive scene stops UpdateFrame and the fade steps of SyncPoint. Releasing a finished race,
// a deferred unload and the paint jobs come before that test in SyncPoint and carry on.
void Resources3dModule::DisableMenuScene()
{
    m_bSceneActive = false;
    if (m_pMenuWorld) m_pMenuWorld->SetEnabledAll(ZUN::kWorldDisabled);
}

// Sets a flag and nothing else; the car itself changes when FillCarInput next turns the flag into
// the input's hidden state.
void Resources3dModule::ShowCar() { m_bCarVisible = true; }

void Resources3dModule::EnterStart()
{
    // m_menuSet names the resource set that SetMenuCars later requests its cars in.
    m_menuSet = ZUN::CObjectId("Menu");
    EnableMenuScene();
    ShowCar();
    m_fSteeringAngle = kMenuSteeringAngle;
}

void Resources3dModule::EnterAttractVideo() { DisableMenuScene(); }

void Resources3dModule::EnterMainMenuReturn() { m_bMainMenuReturn = true; }

// Angle, speed and offset are cleared, which brings the turntable to rest. As this runs before
// OnMenuState picks the camera, a state mapped to the rotating camera still starts the turn again
// afterwards.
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
    // The car is taken off at the next SyncPoint, which handles this flag before it tests whether
    // the scene is active. The unload therefore goes through although DisableMenuScene is called
    // just below.
    m_bDeferredUnload = true;
    HideCar();
    DisableMenuScene();
}

void Resources3dModule::EnterExitToRace()
{
    // The shown car fades out from full.
    m_iFadeState = 2;
    // State 2 counts the progress down, so it has to start at 1 for the fade to take its full
    // time; SyncPoint leaves the state when the progress reaches 0.
    m_fFadeProgress = 1.0f;
}

// ---- The car on the turntable ----

void Resources3dModule::UpdateFrame(float frameTime)
{
    if (!m_bSceneActive) return;
    // The cap keeps a long stall, such as a load, from making the fade and the turntable jump when
    // frames resume.
    const float dt = frameTime > kMaxFrameTime ? kMaxFrameTime : frameTime;
    // Both curves run from 0 to 1 along e^x - 1 over its value at 1, easing in and out.
    constexpr float kCurveScale = 1.7182819f;
    // The fade states are 0 for nothing faded in, 1 for fading in, 3 for fully shown and 2 for
    // fading out. A change of car goes 3, 2, 0, 1, 3.
    switch (m_iFadeState) {
    case 0:
        m_fFadeProgress = 0.0f;
        m_fFadeWeight = 0.0f;
        break;
    case 3:
        m_fFadeProgress = 1.0f;
        m_fFadeWeight = 1.0f;
        break;
    case 1:
        m_fFadeProgress = std::clamp(m_fFadeProgress + dt / kFadeTime, 0.0f, 1.0f);
        // At progress 0 the weight is 1 - (e - 1) / 1.718 = 0 and at progress 1 it is 1. Half way
        // it is 1 - 0.6487 / 1.718, about 0.62, so the car comes in quickly and settles slowly.
        m_fFadeWeight = 1.0f - (std::exp(1.0f - m_fFadeProgress) - 1.0f) / kCurveScale;
        break;
    case 2:
        m_fFadeProgress = std::clamp(m_fFadeProgress - dt / kFadeTime, 0.0f, 1.0f);
        // At progress 1 the weight is 1, which joins on to state 3 without a jump; half way down
        // it is about 0.38 and at 0 it is 0.
        m_fFadeWeight = (std::exp(m_fFadeProgress) - 1.0f) / kCurveScale;
        break;
    default:
        break;
    }
    // The speed is in degrees per second, since FillCarInput reads the angle as degrees.
    m_fTurntableAngle += m_fRotationSpeed * dt;
    if (m_pBoxCameraMng->GetPlaylistSetParams()) m_pBoxCameraMng->Update(dt);
    // A race that took the car on show (its parts hold the race's inputs) drives it alone:
    // the turntable would put its wheels back in their resting pose. Once the race let it go,
    // the car takes the turntable's input again.
    if (m_pDisplayedCarObject && m_pDisplayedCarObject->IsReady() &&
        !HoldsOtherInput(*m_pDisplayedCarObject, m_pCarInput.get())) {
        // A leaf part without an input means a race has let go of the car, or a part has not been
        // given one yet. The input is then set on the whole car again, before it is filled and the
        // update reads it.
        if (HasPartWithoutInput(*m_pDisplayedCarObject)) m_pDisplayedCarObject->SetInput(m_pCarInput.get());
        FillCarInput();
        m_pDisplayedCarObject->Update(dt, dt, nullptr);
        m_pDisplayedCarObject->PostUpdate(dt, dt, nullptr);
    }
}

// Searches the component and its children to the end of the tree, since a race may have set its
// input on some parts and not on the root. A null input does not count as another's, so a car that
// was let go is free to be taken.
bool Resources3dModule::HoldsOtherInput(const GCLib::GraphicComponentInterface& car, const GCLib::BehaviourInput* own)
{
    if (const GCLib::BehaviourInput* held = car.GetInput(); held && held != own) return true;
    for (size_t i = 0; i < car.GetChildCount(); ++i)
        if (const GCLib::GraphicComponentInterface* child = car.GetChildAt(i); child && HoldsOtherInput(*child, own))
            return true;
    return false;
}

// Looks at the leaves alone: a component with children is judged by them, and its own missing
// input is ignored.
bool Resources3dModule::HasPartWithoutInput(const GCLib::GraphicComponentInterface& car)
{
    if (car.GetChildCount() == 0) return car.GetInput() == nullptr;
    for (size_t i = 0; i < car.GetChildCount(); ++i)
        if (const GCLib::GraphicComponentInterface* child = car.GetChildAt(i); child && HasPartWithoutInput(*child))
            return true;
    return false;
}

// Fills the one input the shown car reads from the module's present state. It has to run before
// the car's Update in the same frame, and AttachCar also calls it so that a new car does not start
// on the values of the car before it.
void Resources3dModule::FillCarInput()
{
    // The car turns about its own centre on the turntable's base: minus the pivot, the
    // turntable's turn about the vertical, then the base.
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    ZUN::GMatrix centre, turn, turned;
    // The order of the products matters. Moving the pivot to the origin first means that a point
    // at the pivot lands on the base's origin whatever the angle; turning first would swing the
    // car round in a circle.
    D3DXMatrixTranslation(&centre, -m_vPivot.x, -m_vPivot.y, -m_vPivot.z);
    D3DXMatrixRotationY(&turn, (m_fTurntableAngle + m_fYawOffset) * kDegrees);
    ZUN::GMatrix::Multiply(turned, centre, turn);
    GCLib::BehaviourInputVehicle& input = *m_pCarInput;
    ZUN::GMatrix::Multiply(input.m_mWorld, turned, m_turntableBase);
    input.StoredMatrix = input.m_mWorld;
    input.m_bHidden = !m_bCarVisible;
    for (int i = 0; i < 4; ++i) input.FadingColor[i] = 1.0f;
    // The ratio runs against the weight: a car fully faded in has weight 1 and ratio 0, and one
    // faded out has weight 0 and ratio 1.
    input.FadingRatio = 1.0f - m_fFadeWeight;
    // The input takes radians, so 30 degrees become about 0.524. FillWheelRecords below is handed
    // the angle in degrees.
    input.SteeringAngle = m_fSteeringAngle * kDegrees;
    // The pre-race car shows its wheels as they stand on the car, the fronts turned by the
    // presenter's angle.
    if (m_pDisplayedCarObject && m_carConfiguration == kPreRaceConfiguration)
        GCLib::FillWheelRecords(*m_pDisplayedCarObject, input, m_fSteeringAngle);
    // The input points into the menu world's own settings instead of copying them, so changes to
    // the showroom's lighting reach the car without another step here.
    if (RenderLib::SceneEnvSettings* env = m_pMenuWorld ? m_pMenuWorld->GetSceneEnvSettings() : nullptr) {
        input.SceneSettings = env;
        input.DynamicParamMultipliers = &env->m_sDynamicParamMultipliers;
        input.DynamicParamValues = &env->m_sDynamicParamValues;
        input.VehicleLighting = &env->m_VehicleLighting;
    }
}

namespace {

// Depth first with the parent ahead of its children; the first object with the id is returned, or
// null when the tree has none.
ZUN::CObject3d* FindNamedObject(ZUN::CObject3d* object, uint64_t id)
{
    if (!object) return nullptr;
    if (object->GetId() == id) return object;
    for (size_t i = 0; i < object->GetChildCount(); ++i)
        if (ZUN::CObject3d* found = FindNamedObject(object->GetChild(i), id)) return found;
    return nullptr;
}

// Setting and clearing the cube map both go through this one semantic, so ReleaseTurntable clears
// the same parameter that FindTurntable set.
ZUN::Graphics::ParamSemantic EnvironmentMap()
{
    return ZUN::Graphics::ParamSemantic::FromId(RenderLib::kParamEnvironmentMap);
}

} // namespace

// Looks through the menu world for the object the car stands on and for the cube map it reflects.
// SyncPoint calls it once for each menu world; either may be missing, and then the base matrix or
// the environment map is left as it is.
void Resources3dModule::FindTurntable()
{
    if (!m_pMenuWorld) return;
    const uint64_t dummy = ZUN::CObjectId(kCarSelectionDummy).Get64();
    ZUN::TManager<ZUN::CObject3d>& objects = m_pMenuWorld->GetObjectManager();
    for (size_t i = 0; i < objects.GetSize() && !m_pCarSelectionDummy; ++i)
        m_pCarSelectionDummy = FindNamedObject(objects.GetAt(i), dummy);
    if (m_pCarSelectionDummy) {
        // The search hands back a borrowed pointer. The reference taken here keeps the object
        // alive until ReleaseTurntable or the destructor releases it.
        ZUN::ObjectRef::AddRef(m_pCarSelectionDummy);
        m_turntableBase = m_pCarSelectionDummy->GetWorldMatrix();
    }
    const uint64_t cube = ZUN::CObjectId(kMenuCubeTexture).Get64();
    ZUN::TManager<ZUN::ITexture>& textures = m_pMenuWorld->GetTextureManager();
    for (size_t i = 0; i < textures.GetSize() && !m_pMenuCubeTexture; ++i)
        if (textures.GetAt(i)->GetNameId() == cube) m_pMenuCubeTexture = textures.GetAt(i);
    if (m_pMenuCubeTexture) {
        ZUN::ObjectRef::AddRef(m_pMenuCubeTexture);
        // The world's own environment binding is switched off before the showroom's cube is set,
        // so that the two do not both supply the environment map.
        m_pMenuWorld->SetEnvMapBinding(false);
        m_pMenuWorld->GetMaterialSettings().SetValue<RenderLib::MaterialResourceSetter>(
            RenderLib::MaterialSettingEntry::kDynamic, EnvironmentMap(), m_pMenuCubeTexture);
    }
}

// Must run while m_pMenuWorld is still set, because the cube is taken out of that world's material
// settings before the reference to it is given up. OnResourceWithdrawn therefore calls it before
// dropping the world.
void Resources3dModule::ReleaseTurntable()
{
    if (m_pMenuWorld)
        m_pMenuWorld->GetMaterialSettings().SetValue<RenderLib::MaterialResourceSetter>(
            RenderLib::MaterialSettingEntry::kDynamic, EnvironmentMap(), nullptr);
    ZUN::ObjectRef::Release(m_pCarSelectionDummy);
    ZUN::ObjectRef::Release(m_pMenuCubeTexture);
    m_pCarSelectionDummy = nullptr;
    m_pMenuCubeTexture = nullptr;
    m_turntableBase = ZUN::GMatrix::IDENTITY;
    // Makes SyncPoint search again when the next menu world is there.
    m_bTurntableKnown = false;
}

// The part of the frame in which cars may be attached, swapped and removed. It works in a fixed
// order: a finished race's record, a deferred unload, the paint jobs and then, with an active
// scene, the turntable and one step of the fade.
void Resources3dModule::SyncPoint()
{
    // A built race released by whoever held it: the rest of its construction goes now.
    if (m_pRaceData && m_pRaceData->m_bReady && m_bFollowingRace && !m_pRaceData->m_pRace) ReleaseRaceData();
    // Taking the car off also sets the fade to state 0, so with an active scene a car already
    // requested can be put on in the same pass.
    if (m_bDeferredUnload) {
        RemoveDisplayedCar();
        m_bDeferredUnload = false;
    }
    // Finished jobs are collected before new ones are started, so a job begun now is first looked
    // at on the next pass.
    FinishPaintJobs();
    StartPaintJobs();
    if (!HasMenuWorld() || !m_bSceneActive) return;
    if (!m_bTurntableKnown) {
        // Set before the search, so that a world without the dummy or the cube is not searched
        // again on each pass. The fade waits for the next pass.
        m_bTurntableKnown = true;
        FindTurntable();
        if (m_bCameraLookAt) UpdateLookAt();
        return;
    }
    switch (m_iFadeState) {
    case 0:
        // The swap happens in state 0, when the old car is fully faded out. SwapCar answers
        // whether the car was meant to be visible, so a car the menus have hidden stays hidden
        // through a change.
        if (!(m_requestedCar == m_displayedCar) && SwapCar()) ShowCar();
        // A car that is still displayed fades in again even if no other was asked for; with no car
        // the state remains 0 and waits for a request.
        if (!m_displayedCar.IsEmpty()) m_iFadeState = 1;
        break;
    case 1:
        if (m_fFadeProgress < 1.0f) break;
        // Falling through lets a request that came during the fade-in start the fade-out in this
        // same pass. If car B is asked for while A fades in, A first reaches full and then goes
        // out.
        m_iFadeState = 3;
        [[fallthrough]];
    case 3:
        if (!(m_requestedCar == m_displayedCar)) m_iFadeState = 2;
        break;
    case 2:
        if (m_fFadeProgress <= 0.0f) m_iFadeState = 0;
        break;
    default:
        break;
    }
    if (m_bCameraLookAt) UpdateLookAt();
}

// Switching on records where the present camera stands and which way it looks. UpdateLookAt works
// from this record each time and not from its own last result, so repeated updates do not add up
// the tilt.
void Resources3dModule::EnableCameraLookAt(bool on)
{
    m_bCameraLookAt = on;
    if (!on) {
        m_pBoxCameraMng->ClearLookAtOverride();
        return;
    }
    const cameralib::CameraContext& view = m_pBoxCameraMng->GetContext();
    m_vBaseCameraPos = view.position;
    ZUN::GVector3 dir{view.interest.x - view.position.x, view.interest.y - view.position.y,
                      view.interest.z - view.position.z};
    // A camera whose interest lies at its own position gives no direction to normalise; the
    // direction held before is then kept.
    if (dir.LengthSq() > 0.0f) m_vBaseCameraDir = dir.Normalize();
    UpdateLookAt();
}

void Resources3dModule::UpdateLookAt()
{
    // The turntable's base is the world's car-selection dummy; without graphics it stands at
    // the origin, so the target is the pivot itself.
    m_vTarget = m_vPivot;
    const ZUN::GVector3 up{0, 1, 0};
    ZUN::GVector3 axis;
    up.Cross(axis, m_vBaseCameraDir);
    ZUN::GVector3 v{m_vBaseCameraPos.x - m_vTarget.x, m_vBaseCameraPos.y - m_vTarget.y,
                    m_vBaseCameraPos.z - m_vTarget.z};
    // The cross product with the vertical vanishes when the camera looks straight up or down.
    // There is then no horizontal axis to tilt about and the offset is used untilted.
    if (axis.LengthSq() > 0.0f) {
        // The view tilts about the horizontal axis across the camera's direction.
        axis.Normalize();
        const float angle = m_fCameraTilt * 3.14159265358979f / 180.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        ZUN::GVector3 kv;
        // Rodrigues' rotation: v cos + (axis x v) sin + axis (axis . v)(1 - cos). It holds for a
        // unit axis only, hence the Normalize above. At a tilt of 0 it gives v back unchanged.
        axis.Cross(kv, v);
        const float kd = axis.Dot(v) * (1.0f - c);
        v = {v.x * c + kv.x * s + axis.x * kd, v.y * c + kv.y * s + axis.y * kd, v.z * c + kv.z * s + axis.z * kd};
    }
    // The eye moves in to nine tenths of the distance, so a camera 5 units from the target ends up
    // 4.5 away and still looks at the pivot.
    m_vEye = {m_vTarget.x + 0.9f * v.x, m_vTarget.y + 0.9f * v.y, m_vTarget.z + 0.9f * v.z};
    m_pBoxCameraMng->SetLookAtOverride(m_vEye, m_vTarget);
}

// Without a menu world nothing is changed, not even the displayed id. The input is hidden and
// reset before the car is detached, and state 0 lets SyncPoint bring on the next car without a
// fade-out.
void Resources3dModule::RemoveDisplayedCar()
{
    if (!HasMenuWorld()) return;
    m_pCarInput->m_bHidden = true;
    m_pCarInput->m_mWorld = ZUN::GMatrix::IDENTITY;
    AttachCar(nullptr);
    m_displayedCar = ZUN::CObjectId();
    m_iFadeState = 0;
}

// Null for an empty id, an unknown resource or one of another class; the class id has to match
// before the static_cast is valid. The object stays the resource's own.
GCLib::GraphicComponentInterface* Resources3dModule::FindCarObject(const ZUN::CObjectId& car) const
{
    ResourceManagement::Resource* found = car.IsEmpty() ? nullptr : FindGraphicsResource(car);
    if (!found || found->GetClassId() != ResourceManagement::Names::kGraphicComponentResource) return nullptr;
    return static_cast<ResourceManagement::GraphicComponentResource*>(found)->GetObject();
}

// Null detaches the present car. A replaced car loses the module's input first, since otherwise
// two cars would follow the one turntable.
void Resources3dModule::AttachCar(GCLib::GraphicComponentInterface* car)
{
    if (m_pDisplayedCarObject && m_pDisplayedCarObject != car) m_pDisplayedCarObject->SetInput(nullptr);
    m_pDisplayedCarObject = car;
    // Reset first, so that a car without a collision shape or box turns about its own origin and
    // not about the centre of the car before it.
    m_vPivot = {0, 0, 0};
    if (!car) return;
    car->SetInput(m_pCarInput.get());
    // The turntable turns the car about the centre of its collision box.
    ZUN::GBox box;
    if (const ZUN::CObject3d* shape = car->GetCollisionShapeObject(); shape && shape->GetLocalBoundingBox(&box))
        m_vPivot = {0.5f * (box.min.x + box.max.x), 0.5f * (box.min.y + box.max.y), 0.5f * (box.min.z + box.max.z)};
    FillCarInput();
}

// Takes the displayed car off and puts the requested one on in one step, without any fading. An
// empty request just clears the turntable.
bool Resources3dModule::SwapCar()
{
    const bool wasVisible = m_bCarVisible;
    RemoveDisplayedCar();
    if (!m_requestedCar.IsEmpty()) {
        // The new car starts on the menus' configuration with the turntable's tyres.
        m_carConfiguration = ZUN::CObjectId("Menu");
        ++m_iCarAttachCount;
        AttachCar(FindCarObject(m_requestedCar));
        // Follows AttachCar because it works on m_pDisplayedCarObject, which AttachCar sets, and
        // which is null when the car has no object.
        ApplyWheelSurface(m_pDisplayedCarObject, m_iTyreSurfaceMode);
    }
    // The id counts as displayed even if no object was found for it, so SyncPoint does not try the
    // same swap again on each pass.
    m_displayedCar = m_requestedCar;
    return wasVisible;
}

// The terrain code has to match exactly, case included; null or an unknown code gives the default
// surface. The mode is applied to the car on show and also kept, so that SwapCar can give the next
// car the same tyres.
void Resources3dModule::SetTrackSurface(const char* surface)
{
    const std::string_view name = surface ? surface : "";
    if (name == "GRAV")
        m_iTyreSurfaceMode = kSurfaceGravel;
    else if (name == "SNOW")
        m_iTyreSurfaceMode = kSurfaceSnow;
    else if (name == "ASPHW")
        m_iTyreSurfaceMode = kSurfaceWetTarmac;
    else if (name == "ASPHD")
        m_iTyreSurfaceMode = kSurfaceDryTarmac;
    else
        m_iTyreSurfaceMode = kSurfaceDefault;
    ApplyWheelSurface(m_pDisplayedCarObject, m_iTyreSurfaceMode);
}

uint32_t Resources3dModule::WheelVariantOf(int32_t mode)
{
    // The wheels' variants are kept by surface name: the car's own, dry, wet, gravel, snow.
    switch (mode) {
    case kSurfaceWetTarmac: return 2;
    case kSurfaceDryTarmac: return 1;
    case kSurfaceGravel: return 3;
    case kSurfaceSnow: return 4;
    default: return 0;
    }
}

namespace {

// Searches the component and the whole tree of its children, as the wheels may belong to a part
// and not to the car's root.
bool MenuCarHasObject(const GCLib::GraphicComponentInterface* component, const ZUN::CObjectId& id)
{
    if (!component) return false;
    if (component->FindObject3d(id)) return true;
    for (size_t i = 0; i < component->GetChildCount(); ++i)
        if (MenuCarHasObject(component->GetChildAt(i), id)) return true;
    return false;
}

// Walks the component tree and switches both the standing wheels and the blurred ones. Both need
// the same variant, or the tyre would change with the wheel's speed. Behaviours of other kinds
// fail the casts and are passed over.
void BindMenuCarWheelVariant(GCLib::GraphicComponentInterface* component, uint32_t variant)
{
    if (!component) return;
    for (size_t i = 0; i < component->GetBehaviourCount(); ++i) {
        GCLib::GraphicBehaviourInterface* behaviour = component->GetBehaviourAt(i);
        if (auto* wheels = dynamic_cast<GCLib::WheelBehaviour*>(behaviour)) wheels->BindSurfaceVariant(variant);
        if (auto* blur = dynamic_cast<GCLib::BlurWheelBehaviour*>(behaviour)) blur->BindSurfaceVariant(variant);
    }
    for (size_t i = 0; i < component->GetChildCount(); ++i) BindMenuCarWheelVariant(component->GetChildAt(i), variant);
}

} // namespace

// The same mode can mean different wheels on different cars, so the car is first searched for a
// tarmac wheel object and the mode is resolved against the answer.
void Resources3dModule::ApplyWheelSurface(GCLib::GraphicComponentInterface* car, int32_t mode)
{
    if (!car) return;
    static const ZUN::CObjectId s_tarmacWheel("WHEEL_P_ASPHD_FL");
    BindMenuCarWheelVariant(car, WheelVariantOf(ResolveWheelSurface(mode, MenuCarHasObject(car, s_tarmacWheel))));
}

// A car with tarmac wheels shows the wet ones when no surface is chosen, and keeps another mode as
// it is. A car without them turns wet and dry tarmac into its default wheels, while gravel and
// snow pass through. Dry tarmac thus gives variant 1 on the first car and 0 on the second.
int32_t Resources3dModule::ResolveWheelSurface(int32_t mode, bool hasTarmacWheels)
{
    if (hasTarmacWheels) return mode == kSurfaceDefault ? kSurfaceWetTarmac : mode;
    return mode == kSurfaceWetTarmac || mode == kSurfaceDryTarmac ? kSurfaceDefault : mode;
}

// The track's terrain type selects the tyres. No track manager, a null name or an unknown track
// gives gravel.
void Resources3dModule::SetShowRoomSurface(const char* track)
{
    m_showRoomSurface = track ? track : "";
    const CTrackGfxZunMng* tracks = CTrackGfxZunMng::GetInstance();
    const CTrackGfxZun* graphics = tracks && track ? tracks->FindTrackGfx(ZUN::CObjectId(track)) : nullptr;
    if (graphics)
        SetTrackSurface(graphics->m_szTerrainType.c_str());
    else
        m_iTyreSurfaceMode = kSurfaceGravel;
}

// The id has to equal the one the resource manager gives the built car, since it is compared with
// the joined, requested and displayed cars. It is therefore made from the same parameters as the
// request, the player's configuration included.
ZUN::CObjectId Resources3dModule::MakeMenuCarId(const ZUN::CObjectId& driver, const ZUN::CObjectId& vehicle) const
{
    if (ResourceManagement::QEL_GraphicResourceManager* graphics = m_raceFactory.GetGraphics()) {
        ResourceManagement::ResourceParams request;
        if (m_bPlayerCustomization && driver == ResourceManagement::kCustomDriverId)
            ResourceManagement::BuildCustomCarParams(vehicle, ZUN::CObjectId(), m_playerCustomization, request);
        else
            ResourceManagement::BuildCarParams(vehicle, driver, ZUN::CObjectId(), 0, request);
        const ZUN::CObjectId id = graphics->MakeResourceId(ResourceManagement::Names::kCar, &request, 0);
        if (!id.IsEmpty()) return id;
    }
    // Without graphics, or when the manager gives no id, the name is made of both ids in
    // hexadecimal, so the same driver and vehicle still give the same id each time.
    char name[64];
    std::snprintf(name, sizeof(name), "Car_%016llx_%016llx", static_cast<unsigned long long>(driver.Get64()),
                  static_cast<unsigned long long>(vehicle.Get64()));
    return ZUN::CObjectId(name);
}

void Resources3dModule::SetMenuCars(int32_t slot, const ZUN::CGrowableArray<ZUN::CObjectId>& drivers,
                                    const ZUN::CGrowableArray<ZUN::CObjectId>& vehicles,
                                    const ZUN::CGrowableArray<ZUN::CObjectId>& extras)
{
    if (slot < 0) return;
    // The three lists are read in parallel, so the shortest sets how many cars there are and the
    // surplus of the others is ignored.
    size_t count = drivers.Count();
    if (vehicles.Count() < count) count = vehicles.Count();
    if (extras.Count() < count) count = extras.Count();
    // The table grows and is not cut back: three cars from slot 2 need five places and fill 2 to
    // 4, leaving 0 and 1 as they were.
    if (m_menuCars.size() < size_t(slot) + count) m_menuCars.resize(size_t(slot) + count);
    for (size_t i = 0; i < count; ++i) m_menuCars[size_t(slot) + i] = {drivers[i], vehicles[i], extras[i]};
    if (count == 0) return;
    // Every car handed is asked for in the menus' set, the one shown last.
    if (!m_menuSet.IsEmpty() && GetResourceSetManager()) {
        ResourceManagement::SetParameterList list;
        BuildMenuCarRequests(0, drivers, vehicles, count, list, GetPlayerCustomization());
        RequestMenuSet(m_menuSet, list);
    }
    // The first car handed is the one the turntable shows. With graphics it is taken once
    // its menu car has joined the menu world (at once when it has already, else when it
    // arrives, a player-made one once painted).
    if (vehicles[0] == ZUN::CObjectId(kInvalidVehicle)) return;
    // Kept even if the car cannot be shown yet: JoinMenuWorld compares each arriving car with it
    // and makes the request then.
    m_selectedCar = MakeMenuCarId(drivers[0], vehicles[0]);
    // A car already asked for or on show needs no new request, so calling again with the same
    // choice does not restart the fade.
    if (m_selectedCar == m_requestedCar || m_selectedCar == m_displayedCar) return;
    const bool joined = std::find(m_joinedCars.begin(), m_joinedCars.end(), m_selectedCar) != m_joinedCars.end();
    if (!m_raceFactory.GetGraphics() || (joined && FindCarObject(m_selectedCar))) m_requestedCar = m_selectedCar;
}

void Resources3dModule::BuildMenuCarRequests(size_t selected, const ZUN::CGrowableArray<ZUN::CObjectId>& drivers,
                                             const ZUN::CGrowableArray<ZUN::CObjectId>& vehicles, size_t count,
                                             ResourceManagement::SetParameterList& list,
                                             const ResourceManagement::VehicleCustomization* customization)
{
    const ZUN::CObjectId invalid(kInvalidVehicle);
    // Only the player-made driver wears the player's configuration.
    auto add = [&](size_t i) {
        const bool custom = drivers[i] == ResourceManagement::kCustomDriverId;
        ResourceManagement::BuildMenuCarRequest(vehicles[i], drivers[i], ZUN::CObjectId(), custom ? customization : nullptr,
                                                list);
    };
    // A player-made car is painted in the texture pool: it is asked for ahead of the cars.
    const size_t first = list.size();
    // With cars A, B and C and the first selected, the order becomes B, C, A. Slots holding the
    // invalid vehicle are left out, and a selected index past the end adds nothing here.
    for (size_t i = 0; i < count; ++i)
        if (i != selected && !(vehicles[i] == invalid)) add(i);
    if (selected < count && !(vehicles[selected] == invalid)) add(selected);
    for (size_t i = first; i < list.size(); ++i)
        if (list[i].typeId == ResourceManagement::Names::kCustomMenuCar) {
            // One pool serves all the cars of the list, so the search ends after the first
            // player-made one. Going on would also meet that same car again, moved one place along
            // by the insertion.
            list.insert(list.begin() + std::ptrdiff_t(first), {ResourceManagement::Names::kCustomTexturePool, {}});
            break;
        }
}

// ---- The vehicle choices handed to the race ----

void Resources3dModule::SetVehicleOverride(const ParticipantId& participant, const VehicleOverride& value)
{
    auto at = std::lower_bound(m_requestedOverrides.begin(), m_requestedOverrides.end(), participant,
                               [](const OverrideEntry& e, const ParticipantId& p) { return e.participant < p; });
    if (at != m_requestedOverrides.end() && at->participant == participant)
        at->value = value;
    else
        m_requestedOverrides.insert(at, {participant, value});
}

void Resources3dModule::RemoveVehicleOverride(const ParticipantId& participant)
{
    // lower_bound gives the place where the participant would be, so the equality test is needed
    // before erasing; removing an unknown participant changes nothing.
    auto at = std::lower_bound(m_requestedOverrides.begin(), m_requestedOverrides.end(), participant,
                               [](const OverrideEntry& e, const ParticipantId& p) { return e.participant < p; });
    if (at != m_requestedOverrides.end() && at->participant == participant) m_requestedOverrides.erase(at);
}

// Makes the requested table the one FindCommittedOverride reads, and returns how many participants
// differ. From A and B to a changed B and C it counts three: A dropped, B updated, C new.
size_t Resources3dModule::CommitVehicleOverrides()
{
    size_t changes = 0;
    std::vector<OverrideEntry> committed;
    committed.reserve(m_requestedOverrides.size());
    // Both tables are sorted: one merge keeps, updates, drops and adds in one pass.
    auto old = m_committedOverrides.begin();
    for (const OverrideEntry& wanted : m_requestedOverrides) {
        while (old != m_committedOverrides.end() && old->participant < wanted.participant) {
            ++changes; // gone from the requested table
            ++old;
        }
        if (old != m_committedOverrides.end() && old->participant == wanted.participant) {
            // An entry counts as changed when its vehicle or its livery differs.
            if (!(old->value.vehicle == wanted.value.vehicle) || !(old->value.livery == wanted.value.livery)) ++changes;
            ++old;
        } else {
            ++changes; // new
        }
        committed.push_back(wanted);
    }
    // What is left of the old table sorts behind the last requested participant, so all of it has
    // been dropped.
    changes += size_t(m_committedOverrides.end() - old);
    // Without a change the old table is kept and the copy is thrown away.
    if (changes) m_committedOverrides.swap(committed);
    return changes;
}

// Reads the committed table, so a choice made with SetVehicleOverride shows here after the next
// commit and not before. Null means the participant has no override.
const Resources3dModule::VehicleOverride* Resources3dModule::FindCommittedOverride(const ParticipantId& participant) const
{
    for (const OverrideEntry& entry : m_committedOverrides)
        if (entry.participant == participant) return &entry.value;
    return nullptr;
}

// ---- The resources the menus ask for ----

const char* const Resources3dModule::kParticleTypePaths[kParticleTypeFiles] = {
    "Gfx\\CarEffects\\SmokeTypeCfg.xml",         "Gfx\\CarEffects\\SkidSmokeTypeCfg.xml",
    "Gfx\\CarEffects\\SandTypeCfg.xml",          "Gfx\\CarEffects\\WaterFordFLTypeCfg.xml",
    "Gfx\\CarEffects\\WaterFordFRTypeCfg.xml",   "Gfx\\CarEffects\\WaterFordRLTypeCfg.xml",
    "Gfx\\CarEffects\\WaterFordRRTypeCfg.xml",   "Gfx\\CarEffects\\WaterFordFLTypeCfg1.xml",
    "Gfx\\CarEffects\\WaterFordFRTypeCfg1.xml",  "Gfx\\CarEffects\\WaterFordRLTypeCfg1.xml",
    "Gfx\\CarEffects\\WaterFordRRTypeCfg1.xml",  "Gfx\\CarEffects\\FallTypeCfg.xml",
    "Gfx\\CarEffects\\FallRiderTypeCfg.xml",     "Gfx\\CarEffects\\GrassTypeCfg.xml",
    "Gfx\\CarEffects\\DirtTypeCfg.xml",          "Gfx\\CarEffects\\waterFrontTypeCfg.xml",
    "Gfx\\CarEffects\\waterRearTypeCfg.xml",     "Gfx\\CarEffects\\ExhaustTypeCfg.xml",
    "Gfx\\CarEffects\\SparksTypeCfg.xml",        "Gfx\\CarEffects\\EngineSmokeTypeCfg.xml",
    "gfx\\careffects\\C_CementTypeCfg.xml",      "gfx\\careffects\\C_ConesTypeCfg.xml",
    "gfx\\careffects\\C_GrassTypeCfg.xml",       "gfx\\careffects\\C_HayTypeCfg.xml",
    "gfx\\careffects\\C_MetalTypeCfg.xml",       "gfx\\careffects\\C_PlasticTypeCfg.xml",
    "gfx\\careffects\\C_StonesTypeCfg.xml",      "gfx\\careffects\\C_TreeWoodTypeCfg.xml",
    "gfx\\careffects\\C_TyresTypeCfg.xml",       "gfx\\careffects\\C_WoodTypeCfg.xml",
    "gfx\\careffects\\Dust_HeavyTypeCfg.xml",    "gfx\\careffects\\Dust_MediumTypeCfg.xml",
    "gfx\\careffects\\Grass_HeavyTypeCfg.xml",   "gfx\\careffects\\Grass_LightTypeCfg.xml",
    "gfx\\careffects\\Gravel_SlipperyTypeCfg.xml", "gfx\\careffects\\IceTypeCfg.xml",
    "gfx\\careffects\\Mud_HeavyTypeCfg.xml",     "gfx\\careffects\\Mud_LightTypeCfg.xml",
    "gfx\\careffects\\PiecesTypeCfg.xml",        "gfx\\careffects\\Snow_FreshTypeCfg.xml",
    "gfx\\careffects\\Snow_SolidTypeCfg.xml",    "gfx\\careffects\\StonesTypeCfg.xml",
    "gfx\\careffects\\WetTypeCfg.xml",
};

// No "C_Cones" system file; the types have no "Dust_Light" file.
const char* const Resources3dModule::kParticleSystemPaths[kParticleSystemFiles] = {
    "Gfx\\CarEffects\\SmokeSystemCfg.xml",         "Gfx\\CarEffects\\SkidSmokeSystemCfg.xml",
    "Gfx\\CarEffects\\SandSystemCfg.xml",          "Gfx\\CarEffects\\WaterFordFLSystemCfg.xml",
    "Gfx\\CarEffects\\WaterFordFRSystemCfg.xml",   "Gfx\\CarEffects\\WaterFordRLSystemCfg.xml",
    "Gfx\\CarEffects\\WaterFordRRSystemCfg.xml",   "Gfx\\CarEffects\\WaterFordFLSystemCfg1.xml",
    "Gfx\\CarEffects\\WaterFordFRSystemCfg1.xml",  "Gfx\\CarEffects\\WaterFordRLSystemCfg1.xml",
    "Gfx\\CarEffects\\WaterFordRRSystemCfg1.xml",  "Gfx\\CarEffects\\FallSystemCfg.xml",
    "Gfx\\CarEffects\\FallRiderSystemCfg.xml",     "Gfx\\CarEffects\\GrassSystemCfg.xml",
    "Gfx\\CarEffects\\DirtSystemCfg.xml",          "Gfx\\CarEffects\\waterFrontSystemCfg.xml",
    "Gfx\\CarEffects\\waterRearSystemCfg.xml",     "Gfx\\CarEffects\\ExhaustSystemCfg.xml",
    "Gfx\\CarEffects\\SparksSystemCfg.xml",        "Gfx\\CarEffects\\EngineSmokeSystemCfg.xml",
    "gfx\\careffects\\C_CementSystemCfg.xml",      "gfx\\careffects\\C_GrassSystemCfg.xml",
    "gfx\\careffects\\C_HaySystemCfg.xml",         "gfx\\careffects\\C_MetalSystemCfg.xml",
    "gfx\\careffects\\C_PlasticSystemCfg.xml",     "gfx\\careffects\\C_StonesSystemCfg.xml",
    "gfx\\careffects\\C_TreeWoodSystemCfg.xml",    "gfx\\careffects\\C_TyresSystemCfg.xml",
    "gfx\\careffects\\C_WoodSystemCfg.xml",        "gfx\\careffects\\Dust_HeavySystemCfg.xml",
    "gfx\\careffects\\Dust_LightSystemCfg.xml",    "gfx\\careffects\\Dust_MediumSystemCfg.xml",
    "gfx\\careffects\\Grass_HeavySystemCfg.xml",   "gfx\\careffects\\Grass_LightSystemCfg.xml",
    "gfx\\careffects\\Gravel_SlipperySystemCfg.xml", "gfx\\careffects\\IceSystemCfg.xml",
    "gfx\\careffects\\Mud_HeavySystemCfg.xml",     "gfx\\careffects\\Mud_LightSystemCfg.xml",
    "gfx\\careffects\\PiecesSystemCfg.xml",        "gfx\\careffects\\Snow_FreshSystemCfg.xml",
    "gfx\\careffects\\Snow_SolidSystemCfg.xml",    "gfx\\careffects\\StonesSystemCfg.xml",
    "gfx\\careffects\\WetSystemCfg.xml",
};

// Appends to the caller's list everything the menu world needs. Each block pushes an entry and
// then fills it through list.back(), so an entry's parameters have to be added before the next one
// is pushed.
void Resources3dModule::BuildMenuWorldRequests(const WorldViewSettings& setting, ResourceManagement::SetParameterList& list)
{
    using ResourceManagement::SetParameter;
    // Room for the world and the driver name pool, the three wheel brands and one entry per
    // particle file.
    list.reserve(list.size() + 2 + 3 + kParticleTypeFiles + kParticleSystemFiles);
    list.push_back({ZUN::CObjectId("MenuWorld"), {}});
    ResourceManagement::BuildMenuWorldParams(setting, list.back().params);
    list.push_back({ZUN::CObjectId("DriverNameTexturePool"), {}});
    for (int i = 0; i < kDriverNameTextures; ++i) list.back().params.AddSubRequest(ZUN::CObjectId("DriverName"), {}, {});
    for (const char* brand : {"P", "D", "M"}) {
        list.push_back({ZUN::CObjectId("WheelThread"), {}});
        list.back().params.AddParam(ZUN::CObjectId("Brand"), brand);
    }
    for (const char* path : kParticleTypePaths) {
        list.push_back({ZUN::CObjectId("ParticleType"), {}});
        list.back().params.AddParam(ZUN::CObjectId("ParticleTypePath"), path);
    }
    for (const char* path : kParticleSystemPaths) {
        list.push_back({ZUN::CObjectId("ParticleSystem"), {}});
        list.back().params.AddParam(ZUN::CObjectId("ParticleSystemPath"), path);
    }
}

// Null goes back to the race factory's sets, and the observers move to whichever manager is now in
// use.
void Resources3dModule::SetResourceSetManager(ResourceManagement::SetManager* sets)
{
    m_pSets = sets;
    ObserveResources(GetResourceSetManager());
}

ResourceManagement::SetManager* Resources3dModule::GetResourceSetManager() const
{
    return m_pSets ? m_pSets : m_raceFactory.GetSets();
}

// Moves the module's observer from one set manager to another. An unchanged manager returns at
// once, so RequestMenuSet can call this before each request without registering twice.
void Resources3dModule::ObserveResources(ResourceManagement::SetManager* sets)
{
    if (sets == m_pObserved) return;
    static const char* const kKinds[] = {"MenuWorld",    "MenuCar",       "CustomMenuCar",     "Car",
                                         "DetailData",   "LiveryData",    "GlassData",         "GlassMaskData",
                                         "CustomTexturePool", "PhantomCar", "AfterEffects"};
    // The kinds removed here are the very list added below, so no registration is left behind on
    // the old manager.
    if (m_pObserved)
        for (const char* kind : kKinds) m_pObserved->GetTracker().RemoveGroupObserver(ZUN::CObjectId(kind), &m_resourceObserver);
    m_pObserved = sets;
    if (m_pObserved)
        for (const char* kind : kKinds) m_pObserved->GetTracker().AddGroupObserver(ZUN::CObjectId(kind), &m_resourceObserver);
}

bool Resources3dModule::RequestMenuSet(const ZUN::CObjectId& set, const ResourceManagement::SetParameterList& list)
{
    ResourceManagement::SetManager* sets = GetResourceSetManager();
    if (!sets) return false;
    // Observing comes before the request, so that resources which arrive while it is being made
    // are heard of too.
    ObserveResources(sets);
    return sets->RequestSet(set, list);
}

// The first request that has a thread manager also hooks the module into the engine's frame.
// Without that command neither UpdateFrame nor SyncPoint is called from there. The request itself
// is made whether or not the hook succeeded.
bool Resources3dModule::RequestMenuWorld(const WorldViewSettings& setting)
{
    if (!m_pSynch && m_pThreads) {
        m_pSynch = MemNew<SynchCmd>(this);
        if (m_pSynch) {
            m_pSynch->CopyIdentityFrom(*m_pThreads);
            if (!m_pThreads->Add(m_pSynch)) {
                // The manager did not take the command, so it is freed here; a null m_pSynch lets
                // the next request try again.
                m_pSynch->Detach();
                m_pSynch->Free();
                m_pSynch = nullptr;
            }
        }
    }
    ResourceManagement::SetParameterList list;
    BuildMenuWorldRequests(setting, list);
    return RequestMenuSet(ZUN::CObjectId("Game"), list);
}

ResourceManagement::Resource* Resources3dModule::FindGraphicsResource(const ZUN::CObjectId& id) const
{
    ResourceManagement::QEL_GraphicResourceManager* graphics = m_raceFactory.GetGraphics();
    return graphics ? graphics->FindResource({id, -1}) : nullptr;
}

// Called as the tracked resources arrive. The menu world and the cars are taken in at once, while
// painting and the texts are marked for later, since this may not be the moment at which textures
// can be written.
void Resources3dModule::OnResourceAvailable(const ZUN::CObjectId& kind, const ZUN::CObjectId& id)
{
    using namespace ResourceManagement;
    if (kind == ZUN::CObjectId("MenuWorld")) {
        // Set before the world's object is looked up, so the flag says that the resource has
        // arrived and not that there is something to draw.
        m_bMenuSceneReady = true;
        Resource* found = FindGraphicsResource(id);
        if (found && found->GetClassId() == Names::kWorldResource) {
            m_pMenuWorld = dynamic_cast<RenderLib::Base3dWorld*>(static_cast<WorldResource*>(found)->GetObject());
            // Drawn from the next synchronisation point on, ahead of the race's and the 2D
            // layer's worlds.
            if (m_pMenuWorld)
                RenderLib::PostWorldChange(m_pThreads, m_pWorldManager, m_pMenuWorld,
                                           RenderLib::kWorldChangeAdd | RenderLib::kWorldChangeSort);
        }
    } else if (kind == Names::kMenuCar) {
        JoinMenuWorld(id);
    } else if (kind == Names::kCustomMenuCar) {
        // Painted first, at the synchronisation point the texture writing runs at; it joins
        // the world once its textures are written.
        if (FindGraphicsResource(id) &&
            std::find(m_unpaintedCars.begin(), m_unpaintedCars.end(), id) == m_unpaintedCars.end())
            m_unpaintedCars.push_back(id);
    } else if (kind == ZUN::CObjectId("DetailData")) {
        m_bDetailTextsPending = true;
    } else if (kind == ZUN::CObjectId("GlassData")) {
        m_bWindowTextsPending = true;
    }
}

// Undoes what the arrival did. For the world the order is fixed: the turntable's objects and the
// view go while the pointer is valid, then the removal is posted, and the pointer is cleared last.
void Resources3dModule::OnResourceWithdrawn(const ZUN::CObjectId& kind, const ZUN::CObjectId& id)
{
    if (kind == ZUN::CObjectId("MenuWorld")) {
        m_bMenuSceneReady = false;
        ReleaseTurntable();
        // The world's camera goes with it: the showroom's cameras drive none until the next.
        m_pBoxCameraMng->SetView(nullptr, nullptr);
        // The hand-over holds the world until it has left the live worlds.
        if (m_pMenuWorld)
            RenderLib::PostWorldChange(m_pThreads, m_pWorldManager, m_pMenuWorld,
                                       RenderLib::kWorldChangeRemove | RenderLib::kWorldChangeSort);
        m_pMenuWorld = nullptr;
    } else if (kind == ResourceManagement::Names::kCar) {
        WithdrawCar(id);
    } else if (kind == ResourceManagement::Names::kMenuCar || kind == ResourceManagement::Names::kCustomMenuCar) {
        // The menu car's car goes with it (it is not tracked on its own), and its content
        // leaves the menu world.
        ResourceManagement::Resource* found = FindGraphicsResource(id);
        // A car still waiting for paint must not be started once its resource has gone; one being
        // painted is dealt with in FinishPaintJobs.
        m_unpaintedCars.erase(std::remove(m_unpaintedCars.begin(), m_unpaintedCars.end(), id), m_unpaintedCars.end());
        // If the resource is no longer found, MenuCarOf gives the empty id and WithdrawCar returns
        // without doing anything.
        WithdrawCar(MenuCarOf(found));
        if (found && m_pMenuWorld) found->PostRemoveFrom(m_pMenuWorld);
    }
}

// Called for a plain menu car when it arrives, and for a player-made one when it is painted or has
// nothing to paint.
void Resources3dModule::JoinMenuWorld(const ZUN::CObjectId& menuCar)
{
    // The menu car's content joins the menu world; its car is the one the menus name.
    ResourceManagement::Resource* found = FindGraphicsResource(menuCar);
    const ZUN::CObjectId car = MenuCarOf(found);
    if (found && m_pMenuWorld) found->PostTransferTo(m_pMenuWorld);
    // The car inside is what the menus name; a menu car without one is entered under its own id.
    // Each id is entered once, however often the car arrives.
    const ZUN::CObjectId& joined = car.IsEmpty() ? menuCar : car;
    if (std::find(m_joinedCars.begin(), m_joinedCars.end(), joined) == m_joinedCars.end()) m_joinedCars.push_back(joined);
    // A car that joins becomes the requested one only if it is the last selection, so cars loaded
    // alongside it do not push it off the turntable.
    if (menuCar == m_selectedCar || (!car.IsEmpty() && car == m_selectedCar)) m_requestedCar = m_selectedCar;
}

size_t Resources3dModule::GetPaintBatchCount() const
{
    size_t count = 0;
    for (const PaintJob& job : m_paintJobs) count += (job.body ? 1 : 0) + (job.glass ? 1 : 0) + (job.mask ? 1 : 0);
    return count;
}

// Starts the texture writing for the player-made cars that have arrived. For each it gathers the
// parts of the car's request, queues a body batch and perhaps two glass batches, and leaves the
// job in m_paintJobs for FinishPaintJobs.
void Resources3dModule::StartPaintJobs()
{
    using namespace ResourceManagement;
    QEL_GraphicResourceManager* graphics = m_raceFactory.GetGraphics();
    SetManager* sets = GetResourceSetManager();
    std::vector<ZUN::CObjectId> cars;
    // The list is emptied by the swap before the loop, because a car that has to wait is pushed
    // back on to it below; it is then tried again at the next pass and not in this one.
    cars.swap(m_unpaintedCars);
    for (const ZUN::CObjectId& id : cars) {
        const ResourceParams* request = graphics && sets ? sets->GetRequestParams(Names::kCustomMenuCar, {id, -1}) : nullptr;
        GCLib::GraphicComponentInterface* car = FindCarObject(MenuCarOf(FindGraphicsResource(id)));
        if (!request || !car) {
            // Nothing to paint: shown as it was built.
            JoinMenuWorld(id);
            continue;
        }
        bool windows = false;
        for (size_t i = 0; i < request->GetSubRequestCount(); ++i)
            windows = windows || request->GetSubRequestAt(i).typeId == Names::kGlassData;
        // The windows are painted over the pool's glass slots: the pool is waited for while
        // the sets still build, not when it could not be made.
        if (windows && !QEL_PreLoadingStep::FindTexturePool(*graphics) && sets->GetPendingCount() != 0) {
            m_unpaintedCars.push_back(id);
            continue;
        }
        // The parts the car was asked with name what is painted, as for a race's car.
        const ResourceParams* parts[5] = {};
        const ZUN::CObjectId kinds[5] = {Names::kCar, Names::kDetailData, Names::kLiveryData, Names::kGlassData,
                                         Names::kCarTextures};
        // The first sub-request of each kind is taken. The indices follow kinds: 0 the car, 1 the
        // detail data, 2 the livery, 3 the glass and 4 the car's textures.
        for (size_t i = 0; i < request->GetSubRequestCount(); ++i)
            for (int k = 0; k < 5; ++k)
                if (request->GetSubRequestAt(i).typeId == kinds[k] && !parts[k])
                    parts[k] = request->GetSubRequestAt(i).request.get();
        const ResourceParams none;
        const ResourceParams& carParams = parts[0] ? *parts[0] : none;
        PaintJob job;
        job.menuCar = id;
        // The id is copied as text, because the job outlives this call and need not rely on the
        // request still being there when it finishes.
        job.carId = std::string(carParams.GetParam(Names::kCarId).view());
        // The menus' car is the player's: its textures are the large ones.
        job.body = QEL_PreLoadingStep::NewBodyBatch(*graphics, true, &job.bodyRenderer);
        // Missing parts are replaced by an empty request, except the detail data, for which the
        // car's own parameters are used.
        graphics->QueueLiveryTextureWrite(job.body, job.bodyRenderer, car, parts[4] ? *parts[4] : none,
                                          parts[1] ? *parts[1] : carParams, parts[2] ? *parts[2] : none);
        // Without glass data both glass batches stay null; FinishPaintJobs passes over them and
        // tells the binding that no windows were painted.
        if (parts[3]) {
            QEL_PreLoadingStep::NewGlassBatches(*graphics, true, QEL_PreLoadingStep::FindTexturePool(*graphics),
                                                &job.glass, &job.mask, &job.glassRenderer);
            graphics->QueueGlassTextureWrites(job.glass, job.mask, job.glassRenderer, car, *parts[3]);
        }
        // A batch the writing neither runs nor keeps waiting would never finish.
        for (TextureWriteData* batch : {job.body, job.glass, job.mask})
            if (batch && !batch->m_uiFinished && !graphics->HoldsTextureWrite(batch)) batch->m_uiFinished = 1;
        // The job is copied into the list along with its raw pointers. From here on the entry owns
        // the batches and renderers, and FreePaintJob deletes them.
        m_paintJobs.push_back(job);
    }
}

// A job is done when each batch it has is finished. Its textures are bound before the car joins
// the world, so the car is not seen unpainted.
void Resources3dModule::FinishPaintJobs()
{
    using namespace ResourceManagement;
    // The index moves on for an unfinished job only; erasing brings the next job to the same
    // place.
    for (size_t i = 0; i < m_paintJobs.size();) {
        PaintJob& job = m_paintJobs[i];
        bool finished = true;
        for (TextureWriteData* batch : {job.body, job.glass, job.mask})
            if (batch && !batch->m_uiFinished) finished = false;
        if (!finished) {
            ++i;
            continue;
        }
        // The car may have been withdrawn while it was painted: then nothing shows it.
        QEL_GraphicResourceManager* graphics = m_raceFactory.GetGraphics();
        GCLib::GraphicComponentInterface* car = FindCarObject(MenuCarOf(FindGraphicsResource(job.menuCar)));
        if (graphics && car) {
            graphics->BindPaintedTextures(car, job.carId, true, job.glass != nullptr);
            JoinMenuWorld(job.menuCar);
        }
        // Freed even when the car has gone, since the batches are no longer being written once
        // they are all finished.
        FreePaintJob(job);
        m_paintJobs.erase(m_paintJobs.begin() + std::ptrdiff_t(i));
    }
}

void Resources3dModule::FreePaintJob(PaintJob& job)
{
    delete job.body;
    delete job.glass;
    delete job.mask;
    delete job.bodyRenderer;
    delete job.glassRenderer;
    // Emptying the job means a second call finds null pointers, on which delete does nothing.
    job = PaintJob();
}

// Removes the car from what can be shown. If it is on the turntable, its id stays displayed until
// SyncPoint carries out the unload, while its object is let go of here.
void Resources3dModule::WithdrawCar(const ZUN::CObjectId& id)
{
    if (id.IsEmpty()) return;
    m_joinedCars.erase(std::remove(m_joinedCars.begin(), m_joinedCars.end(), id), m_joinedCars.end());
    // Otherwise SyncPoint would try to put on a car whose resource is going.
    if (id == m_requestedCar) m_requestedCar = ZUN::CObjectId();
    if (!(id == m_displayedCar)) return;
    // The car goes from the turntable at the next synchronisation point, not under the
    // frame that may still draw it; its graphics may go with the resource, so the module
    // lets go of them now.
    m_bDeferredUnload = true;
    AttachCar(nullptr);
}

// The first child that is a graphic component is the car; the empty id means there is no menu car
// or it holds no such child.
ZUN::CObjectId Resources3dModule::MenuCarOf(ResourceManagement::Resource* menuCar)
{
    if (!menuCar) return ZUN::CObjectId();
    for (size_t i = 0; i < menuCar->GetChildCount(); ++i) {
        ResourceManagement::Resource* child = menuCar->GetChild(i);
        if (child && child->GetClassId() == ResourceManagement::Names::kGraphicComponentResource)
            return child->GetResourceId().id;
    }
    return ZUN::CObjectId();
}

// ---- Around a race ----

void Resources3dModule::PrepareForRace()
{
    if (!HasMenuWorld()) return;
    EnableMenuScene();
    if (m_displayedCar.IsEmpty() && !(m_requestedCar == m_displayedCar)) SwapCar();
    if (m_displayedCar.IsEmpty()) return;
    m_iFadeState = 1;
    m_fFadeProgress = 0.0f;
    // Set last, because SwapCar puts the configuration back to "Menu". With this value
    // FillCarInput also fills the wheel records.
    m_carConfiguration = kPreRaceConfiguration;
}

// Forgets the cars of before the race and starts with an empty turntable. The pilot and vehicle
// are just remembered here; ExitRaceLoadingClose asks for that car later.
void Resources3dModule::ReturnFromRace(const ZUN::CObjectId& pilot, const ZUN::CObjectId& vehicle, const char* track)
{
    EnableMenuScene();
    m_requestedCar = ZUN::CObjectId();
    m_selectedCar = ZUN::CObjectId();
    m_displayedCar = ZUN::CObjectId();
    m_iFadeState = 0;
    m_fFadeProgress = 0.0f;
    // Set again because EnableMenuScene returns early while the world is missing; the scene then
    // counts as active when the world arrives.
    m_bSceneActive = true;
    m_bCarVisible = true;
    SetShowRoomSurface(track);
    RequestMenuSet(ZUN::CObjectId("PostRace"), {});
    m_rememberedVehicle = vehicle;
    m_rememberedPilot = pilot;
}

void Resources3dModule::EnterRaceLoadingClose()
{
    // With a race built, the menu's cars leave the turntable and the race's own car takes
    // it, on the race's ground, once its resource is there.
    int32_t index = -1;
    if (const CVehicleCfg* human = FindRaceLocalHuman(&index)) {
        // Cleared first, so that if the race's car is not tracked the request stays empty and the
        // car on show fades out.
        m_requestedCar = ZUN::CObjectId();
        const CAbsRaceSettings& settings = *m_pRaceData->m_pSettings;
        const CTrackGfxZunMng* tracks = CTrackGfxZunMng::GetInstance();
        const CTrackGfxZun* track = tracks ? tracks->FindTrackGfx(settings.Track) : nullptr;
        if (track)
            SetTrackSurface(track->m_szTerrainType.c_str());
        else
            m_iTyreSurfaceMode = kSurfaceGravel;
        // The participant's index goes into the id, so it must be the place in the race's own
        // list, as FindRaceLocalHuman reports it.
        const ZUN::CObjectId car = MakeRaceCarId(*human, index);
        ResourceManagement::SetManager* sets = GetResourceSetManager();
        if (sets && sets->GetTracker().FindItem(ResourceManagement::Names::kCar, car)) m_requestedCar = car;
    }
    EnableMenuScene();
    ShowCar();
}

// ---- The race's construction ----

RaceConstruction::RaceRequest Resources3dModule::MakeRaceRequest(const WorldViewSettings& setting)
{
    // The settings' own layout, byte for byte: the fog switch, the eight effects, the
    // aspect ratio at byte 12, the mode and the multisample level.
    RaceConstruction::RaceRequest request;
    // Starting from zeros keeps bytes 9 to 11, which nothing fills, the same each time, so equal
    // settings give equal words.
    uint8_t bytes[sizeof(request.aWords)] = {};
    bytes[0] = setting.m_bEnabled ? 1 : 0;
    for (int i = 0; i < 8; ++i) bytes[1 + i] = setting.m_bFeatures[i] ? 1 : 0;
    std::memcpy(bytes + 12, &setting.m_fAspectRatio, 4);
    std::memcpy(bytes + 16, &setting.m_iMode, 4);
    std::memcpy(bytes + 20, &setting.m_iMultisample, 4);
    // Byte 0 becomes the lowest of its word. The first word holds the switch and seven effects;
    // the second the eighth effect and, in its upper half, the aspect ratio. On a little-endian
    // machine mode 1 with multisample 4 makes the third word 0x0000000400000001.
    for (int w = 0; w < 3; ++w) {
        uint64_t word = 0;
        for (int b = 7; b >= 0; --b) word = (word << 8) | bytes[w * 8 + b];
        request.aWords[w] = word;
    }
    return request;
}

// Names the car as the graphics manager does, with the index among the parameters. The fallback
// name carries the index too, so two participants with the same pilot and vehicle keep separate
// cars.
ZUN::CObjectId Resources3dModule::MakeRaceCarId(const CVehicleCfg& participant, int32_t index) const
{
    using namespace ResourceManagement;
    ResourceParams request;
    if (QEL_GraphicResourceManager* graphics = m_raceFactory.GetGraphics())
        if (BuildCarParams(participant.Vehicle, participant.Pilot, ZUN::CObjectId(), index, request)) {
            const ZUN::CObjectId id = graphics->MakeResourceId(Names::kCar, &request, 0);
            if (!id.IsEmpty()) return id;
        }
    char name[80];
    std::snprintf(name, sizeof(name), "Car_%016llx_%016llx_%d", static_cast<unsigned long long>(participant.Pilot.Get64()),
                  static_cast<unsigned long long>(participant.Vehicle.Get64()), int(index));
    return ZUN::CObjectId(name);
}

// Starts the construction and returns; IsRaceConstructed and HasRaceConstructionFailed tell later
// how it went. A refusal is logged and kept, so that a caller who ignores the answer can still
// learn the reason.
bool Resources3dModule::StartRaceConstruction(const CAbsRaceSettings& settings, const WorldViewSettings& setting)
{
    m_constructionRefusal.clear();
    auto refuse = [this](const char* why) {
        m_constructionRefusal = why;
        s_resourcesLog.Log(1, "StartRaceConstruction: %s", why);
        return false;
    };
    if (!m_pThreads) return refuse("no engine thread manager runs the construction");
    // A finished record is released to make room, but one still being built cannot be, and then
    // the new race is refused.
    if (!ReleaseRaceData()) return refuse("a race is being built already");
    // The overrides are committed once the start is no longer refused for lack of threads or by a
    // running construction, and before the factory is called.
    CommitVehicleOverrides();
    // Both marks belong to one race, so each new construction can log its failure and send its
    // report once.
    m_bConstructionFailureLogged = false;
    m_bConstructionReportSent = false;
    m_pRaceData = m_raceFactory.CreateRaceData(settings, MakeRaceRequest(setting), m_pThreads,
                                               ZUN::CInputManager::GetCurrent(), m_pConstructionWorker);
    if (!m_pRaceData) return refuse("no memory for the race's construction");
    m_pRaceData->m_pResourcesOwner = this;
    // Remembered because RequestPhantomCar adds its ghosts to the race's set.
    m_raceSet = settings.GameMode;
    return true;
}

void Resources3dModule::ConstructRace()
{
    const CDUNSettings* settings = CDUNSettings::GetInstance();
    StartRaceConstruction(GetProgramRaceSettings(), settings ? settings->GetWorldView() : WorldViewSettings());
}

// False covers a race still being built as well as one that succeeded, so it says nothing about
// being ready. A refusal to start counts as a failure, although there is then no record to ask.
bool Resources3dModule::HasRaceConstructionFailed(std::string* o_why) const
{
    if (!m_constructionRefusal.empty()) {
        if (o_why) *o_why = m_constructionRefusal;
        return true;
    }
    if (!m_pRaceData || !m_pRaceData->m_bReady || !m_pRaceData->IsFailed()) return false;
    if (o_why) *o_why = m_pRaceData->m_report.empty() ? std::string("a construction step failed") : m_pRaceData->m_report;
    return true;
}

// Subscribes to the built race's life cycle, once per race. The mark stays set after the race is
// destroyed, which is how SyncPoint tells a race that has come and gone from a record that never
// had one.
void Resources3dModule::FollowBuiltRace() const
{
    if (m_bFollowingRace || !m_pRaceData || !m_pRaceData->m_bReady || !m_pRaceData->m_pRace) return;
    m_bFollowingRace = true;
    m_builtRaceSubscription.SetPublisher(m_pRaceData->m_pRace->GetLifeCycleEventsPublisher());
}

// Meant to be polled. Besides answering, it logs a failure once, sends the report once and begins
// to follow the race. After the race is destroyed it answers false again, since the record's race
// pointer is cleared.
bool Resources3dModule::IsRaceConstructed() const
{
    if (!m_pRaceData || !m_pRaceData->m_bReady) return false;
    if (m_pRaceData->IsFailed()) {
        if (!m_bConstructionFailureLogged) {
            m_bConstructionFailureLogged = true;
            s_resourcesLog.Log(1, "the race cannot be built: %s", m_pRaceData->m_report.c_str());
        }
        return false;
    }
    // What the construction skipped or could not use (a stage drawn with nothing, say) goes
    // to the program's report once, line by line: the race runs, but the modder is told.
    if (!m_bConstructionReportSent) {
        m_bConstructionReportSent = true;
        const std::string& report = m_pRaceData->m_report;
        for (size_t at = 0; at < report.size();) {
            // The last line needs no line break, and empty lines are not sent: "a", an empty line
            // and "b" make two reports.
            size_t end = report.find('\n', at);
            if (end == std::string::npos) end = report.size();
            if (end > at) ReportSink::Send("race construction", report.substr(at, end - at));
            at = end + 1;
        }
    }
    FollowBuiltRace();
    return m_pRaceData->m_pRace != nullptr;
}

// The race is on its way out, so its pointers are cleared for those who look later. The record
// itself is not released here, but by the next SyncPoint.
void Resources3dModule::OnBuiltRaceDestroyed()
{
    m_builtRaceSubscription.SetPublisher(nullptr);
    if (!m_pRaceData || !m_pRaceData->m_pRace) return;
    // The cars' graphics are resources that outlive the race: they let the cars go first.
    m_pRaceData->m_pRace->ResetGraphics();
    m_pRaceData->m_pRace = nullptr;
    m_pRaceData->m_pWorld = nullptr;
    m_pRaceData->m_pTrackWorld = nullptr;
}

// False means that a construction is still running and nothing was released; true means there is
// no record any more. Callers must test the answer before they create another one.
bool Resources3dModule::ReleaseRaceData()
{
    if (!m_pRaceData) return true;
    // The sequence still runs on the record until it is ready.
    if (!m_pRaceData->m_bReady) return false;
    m_builtRaceSubscription.SetPublisher(nullptr);
    m_bFollowingRace = false;
    // The sequence is shared through the factory, so its data is cleared only if it still is this
    // record; otherwise it would keep a pointer to freed memory.
    if (m_raceFactory.GetSequence().GetData() == m_pRaceData) m_raceFactory.GetSequence().SetData(nullptr);
    RaceConstruction::ReleaseRaceData(m_pRaceData);
    m_pRaceData = nullptr;
    return true;
}

std::string Resources3dModule::GetRaceConstructionReport() const
{
    return m_pRaceData ? m_pRaceData->m_report : std::string();
}

// The first participant who is human and not remote. The index is written on success only, so a
// caller sees its own starting value when there is none.
const CVehicleCfg* Resources3dModule::FindRaceLocalHuman(int32_t* index) const
{
    const CAbsRaceSettings* settings = m_pRaceData ? m_pRaceData->m_pSettings : nullptr;
    if (!settings) return nullptr;
    for (size_t i = 0; i < settings->Partecipant.Count(); ++i) {
        const CVehicleCfg* p = settings->Partecipant[i];
        if (p && p->IsHuman() && !p->IsRemote()) {
            if (index) *index = int32_t(i);
            return p;
        }
    }
    return nullptr;
}

// Brings back the car that was raced, now in the plain menus' set; with another set in use it is
// not asked for. Either way the memory is cleared, so an old race cannot bring its car back later.
void Resources3dModule::ExitRaceLoadingClose()
{
    if (m_menuSet == ZUN::CObjectId("Menu") && !m_rememberedVehicle.IsEmpty()) {
        ZUN::CGrowableArray<ZUN::CObjectId> drivers, vehicles, extras;
        drivers.PushBack(m_rememberedPilot);
        vehicles.PushBack(m_rememberedVehicle);
        extras.PushBack(ZUN::CObjectId());
        SetMenuCars(0, drivers, vehicles, extras);
    }
    m_rememberedPilot = ZUN::CObjectId();
    m_rememberedVehicle = ZUN::CObjectId();
}

void Resources3dModule::EnterLeaveRace()
{
    // Ends the pre-race configuration, so FillCarInput stops filling the wheel records.
    if (!m_displayedCar.IsEmpty()) m_carConfiguration = ZUN::CObjectId("Menu");
}

void Resources3dModule::EnterCareerMainMenu()
{
    RequestMenuSet(ZUN::CObjectId("CustomizationMenu"), {});
    // From here on SetMenuCars makes its requests in this set, until EnterStart or EnterMainMenus
    // puts "Menu" back.
    m_menuSet = ZUN::CObjectId("CustomizationMenu");
}

// ---- Ghost cars ----

void Resources3dModule::BuildPhantomCarRequests(const ResourceManagement::ResourceParams& ghost,
                                                ResourceManagement::SetManager& sets,
                                                ResourceManagement::SetParameterList& list)
{
    using namespace ResourceManagement;
    // The new ghost goes first. Those tracked already are listed again with the parameters they
    // were requested with, so that one request names them all.
    list.push_back({Names::kPhantomCar, ghost});
    char number[16];
    std::snprintf(number, sizeof(number), "%d", kRequestedPhantomNumber);
    std::vector<ResourceId> tracked;
    sets.GetTrackedResources(Names::kPhantomCar, tracked);
    for (const ResourceId& id : tracked) {
        const ResourceParams* request = sets.GetRequestParams(Names::kPhantomCar, id);
        // A tracked ghost with the number just asked for is left out, since the new request takes
        // its place. The number is compared as text, the form the parameters hold it in.
        if (request && std::string_view(request->GetParam(Names::kParticipantId).c_str()) != number)
            list.push_back({Names::kPhantomCar, *request});
    }
}

// Records the ghost and asks for its car in the race's set. False means that the request was not
// made or not accepted; the arrival itself is asked for with IsPhantomCarReady.
bool Resources3dModule::RequestPhantomCar(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& pilot,
                                          const ZUN::CObjectId& livery, const ParticipantId& participant)
{
    using namespace ResourceManagement;
    // The request the race's own construction makes for a ghost, so that both name one car.
    ResourceParams ghost;
    BuildPhantomCarParams(vehicle, ZUN::CObjectId(), kRequestedPhantomNumber, ghost);
    ZUN::CObjectId resource;
    if (QEL_GraphicResourceManager* graphics = m_raceFactory.GetGraphics())
        resource = graphics->MakeResourceId(Names::kPhantomCar, &ghost, 0);
    // Without graphics the vehicle alone names the car, so two participants whose ghosts use the
    // same vehicle share one resource id.
    if (resource.IsEmpty()) {
        char name[48];
        std::snprintf(name, sizeof(name), "PhantomCar_%016llx", static_cast<unsigned long long>(vehicle.Get64()));
        resource = ZUN::CObjectId(name);
    }
    // Entered before the set manager is looked for, so the entry is there even when the answer is
    // false.
    m_pendingPhantoms.push_back({participant, resource, vehicle, pilot, livery});
    SetManager* sets = GetResourceSetManager();
    if (!sets) return false;
    SetParameterList list;
    BuildPhantomCarRequests(ghost, *sets, list);
    return RequestMenuSet(m_raceSet, list);
}

bool Resources3dModule::IsPhantomCarReady(const ParticipantId& participant) const
{
    ResourceManagement::SetManager* sets = GetResourceSetManager();
    if (!sets) return false;
    // The newest entry comes first: a participant who asked for a second ghost is judged by that
    // one, not by an earlier car that is already there.
    for (auto it = m_pendingPhantoms.rbegin(); it != m_pendingPhantoms.rend(); ++it)
        if (it->participant == participant)
            return sets->GetTracker().FindItem(ResourceManagement::Names::kPhantomCar, it->resource) != nullptr;
    return false;
}
