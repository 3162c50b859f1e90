// The 3D side of the menus and the start of a race's construction: the menu world and its
// showroom cameras, the car on the turntable with its fade out and in, the resources the
// menus ask for, the vehicle choices handed to the race, and the menu states it follows.
#pragma once
#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMMenuStateEventsObserver.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game3d/resources/SetManager.h"
#include "game3d/resources/SetParameter.h"
#include "game3d/resources/VehicleCustomization.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/RaceFactory.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/Math.h"

class CAbsRaceSettings;
class CComposedTextureRender;
class CVehicleCfg;
class TextureWriteData;
class WorkingThread;
struct WorldViewSettings;
namespace ZUN {
class CObject3d;
class CThreadManager;
class CWorldManager;
class ITexture;
} // namespace ZUN
namespace GCLib {
class BehaviourInputVehicle;
class GraphicComponentInterface;
} // namespace GCLib
namespace RenderLib {
class Base3dWorld;
}

// Headless there is no menu world to build: it is there unless a test holds it back.
class Resources3dModule : public IResources3dModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"Resources3dModule", &IResources3dModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    // The showroom's cameras and the menu-state look-ups (Resources3dModule.cpp).
    Resources3dModule();
    ~Resources3dModule() override;
    Resources3dModule(const Resources3dModule&) = delete;
    Resources3dModule& operator=(const Resources3dModule&) = delete;
    static constexpr const char* kShowRoomCameraFile = "data\\BoxCameraAnim.xml";
    static constexpr const char* kShowRoomScene = "menu3d";
    // The turntable's speed while it turns, in degrees a second.
    static constexpr float kRotationSpeed = 3.0f;
    // The shown car's front wheels while the menus show it, in degrees.
    static constexpr float kMenuSteeringAngle = 30.0f;
    // A longer frame (a hitch, a loading pause) moves the fade and the turntable this far only.
    static constexpr float kMaxFrameTime = 0.16f;
    // A car fades out, and the next one in, over this many seconds.
    static constexpr float kFadeTime = 0.3f;
    // The tyre surfaces the shown car's wheels take: 0 the car's own, 1 wet tarmac, 2 dry
    // tarmac, 3 gravel, 4 snow.
    static constexpr int32_t kSurfaceDefault = 0;
    static constexpr int32_t kSurfaceWetTarmac = 1;
    static constexpr int32_t kSurfaceDryTarmac = 2;
    static constexpr int32_t kSurfaceGravel = 3;
    static constexpr int32_t kSurfaceSnow = 4;
    // The vehicle of a menu slot that holds no car.
    static constexpr const char* kInvalidVehicle = "INVALID_VEHICLE";
    // The 15 name textures, the three wheel threads and the car effects' particle files the
    // "Game" set brings with the menu world.
    static constexpr int kDriverNameTextures = 15;
    static constexpr int kParticleTypeFiles = 43;
    static constexpr int kParticleSystemFiles = 43;
    static const char* const kParticleTypePaths[kParticleTypeFiles];
    static const char* const kParticleSystemPaths[kParticleSystemFiles];

    // The showroom's camera manager, the module's own for its whole life.
    CXR_BoxCameraMng& GetBoxCameraMng() { return *m_pBoxCameraMng; }
    CXR_BoxCameraMng* GetShowRoomCameraMng() override { return m_pBoxCameraMng.get(); }

    // Lists of 32-bit items kept per object, in the order the objects came: AddEntry is
    // false when the object has its list already; AddItem makes the list when needed and is
    // false when the item is in it already.
    bool AddEntry(const ZUN::CObjectId& id);
    bool AddItem(const ZUN::CObjectId& id, uint32_t item);
    // Null for an object without a list.
    const ZUN::CGrowableArray<uint32_t>* FindItems(const ZUN::CObjectId& id) const;
    size_t GetObjectListCount() const { return m_objectLists.size(); }
    const ZUN::CObjectId& GetObjectListId(size_t index) const { return m_objectLists[index].id; }

    // Follows the menu states the publisher passes on (null: none any more).
    void FollowMenuStates(PublisherHelper<FSMMenuStateEventsObserver>* states);
    // A menu state has just become current: its handler runs, then the state's camera is
    // shown while the scene is active and the cameras and their mapping are loaded.
    void OnMenuState(const char* state);
    // The menu scene shows (the first time its cameras and their mapping are loaded from
    // the data root) or stops showing.
    void EnableMenuScene();
    void DisableMenuScene();
    bool IsSceneActive() const { return m_bSceneActive; }
    // Why "Data/StateCameraMapping.xml" did not load; empty when it did or was not tried.
    const std::string& GetStateCameraError() const { return m_stateCameraError; }
    bool HasStateCameras() const { return m_pStateCameras != nullptr; }

    // The turntable of the shown car and its front wheels (degrees, degrees a second).
    void StopRotation() { m_fRotationSpeed = 0.0f; }
    void StartRotation() { m_fRotationSpeed = kRotationSpeed; }
    void StartReverseRotation() { m_fRotationSpeed = -kRotationSpeed; }
    float GetRotationSpeed() const { return m_fRotationSpeed; }
    float GetTurntableAngle() const { return m_fTurntableAngle; }
    float GetYawOffset() const { return m_fYawOffset; }
    float GetSteeringAngle() const { return m_fSteeringAngle; }
    // The turntable is turned by these (degrees), as the showroom leaves it.
    void SetTurntable(float angle, float yawOffset)
    {
        m_fTurntableAngle = angle;
        m_fYawOffset = yawOffset;
    }
    // The showroom view: its yaw offset, the value handed to the camera with its eye and
    // target, and its tilt (degrees).
    void SetViewAngles(float yawOffset, float viewValue, float tilt)
    {
        m_fYawOffset = yawOffset;
        m_fViewValue = viewValue;
        m_fCameraTilt = tilt;
    }
    bool IsViewYawZero() const { return m_fYawOffset == 0.0f; }
    float GetCameraTilt() const { return m_fCameraTilt; }
    float GetViewValue() const { return m_fViewValue; }
    // The showroom camera held on the car: on, the camera's current position and viewing
    // direction become the base of a view the module keeps on the turntable (tilted by the
    // view's tilt, 0.9 of the way in), refreshed at each synchronisation point; off, the
    // playlists' view shows again.
    void EnableCameraLookAt(bool on);
    bool IsCameraLookAtEnabled() const { return m_bCameraLookAt; }
    const ZUN::GVector3& GetCameraEye() const { return m_vEye; }
    const ZUN::GVector3& GetCameraTarget() const { return m_vTarget; }
    bool IsCarVisible() const { return m_bCarVisible; }
    bool IsUnloadDeferred() const { return m_bDeferredUnload; }
    bool GetMainMenuReturnFlag() const { return m_bMainMenuReturn; }
    // The previous value.
    bool SetMainMenuReturnFlag(bool on)
    {
        const bool was = m_bMainMenuReturn;
        m_bMainMenuReturn = on;
        return was;
    }
    // The resource set the menus show ("Menu", "CustomizationMenu"; empty at first).
    const ZUN::CObjectId& GetMenuSet() const { return m_menuSet; }

    // The car on the turntable. 0 hidden, 1 fading in, 2 fading out, 3 shown; the progress
    // from 0 to 1; the weight the car is drawn with (0 invisible, 1 whole).
    int32_t GetFadeState() const { return m_iFadeState; }
    float GetFadeProgress() const { return m_fFadeProgress; }
    float GetFadeWeight() const { return m_fFadeWeight; }
    // The car resource the menus want shown (the empty id: none) and the one shown.
    void SetRequestedCar(const ZUN::CObjectId& car) { m_requestedCar = car; }
    const ZUN::CObjectId& GetRequestedCar() const { return m_requestedCar; }
    const ZUN::CObjectId& GetDisplayedCar() const { return m_displayedCar; }
    // The car resource the menus selected last (SetMenuCars); a "MenuCar" of that id
    // arriving becomes the requested car.
    const ZUN::CObjectId& GetSelectedCar() const { return m_selectedCar; }
    // How many times a car was taken onto the turntable (each swap that found one).
    int32_t GetCarAttachCount() const { return m_iCarAttachCount; }
    // The shown car's graphics while a built car is on the turntable (null: none, or no
    // graphics), and the input through which the module places, fades and hides it.
    GCLib::GraphicComponentInterface* GetDisplayedCarObject() const { return m_pDisplayedCarObject; }
    const GCLib::BehaviourInputVehicle& GetCarInput() const { return *m_pCarInput; }
    // The menu world's node the turntable stands on and the cube map its cars reflect, both
    // found at the first synchronisation point the world is there (null: not yet, or the
    // world has none); the turntable's base is the node's matrix (identity without it).
    static constexpr const char* kCarSelectionDummy = "dummy_car_selection_car@menu3d_animations";
    static constexpr const char* kMenuCubeTexture = "menu_cubemap_c@menu3d";
    ZUN::CObject3d* GetCarSelectionDummy() const { return m_pCarSelectionDummy; }
    ZUN::ITexture* GetMenuCubeTexture() const { return m_pMenuCubeTexture; }
    const ZUN::GMatrix& GetTurntableBase() const { return m_turntableBase; }
    // The turntable's centre: the shown car's collision box centre (the origin without one).
    const ZUN::GVector3& GetTurntablePivot() const { return m_vPivot; }
    // The requests that show the menus' cars: each car's "MenuCar" (its "CarParts" after it),
    // the car of `selected` last; slots holding "INVALID_VEHICLE" ask for nothing. With the
    // player's configuration, the player-made driver's car is a "CustomMenuCar" of it.
    static void BuildMenuCarRequests(size_t selected, const ZUN::CGrowableArray<ZUN::CObjectId>& drivers,
                                     const ZUN::CGrowableArray<ZUN::CObjectId>& vehicles, size_t count,
                                     ResourceManagement::SetParameterList& list,
                                     const ResourceManagement::VehicleCustomization* customization = nullptr);
    // The player's own driver ("CUSTOM_DRIVER") as the menus show it: its car is asked for
    // with this configuration, and its livery and windows are painted before it shows.
    // Without one the player-made driver's car is shown as any other.
    void SetPlayerCustomization(const ResourceManagement::VehicleCustomization& customization)
    {
        m_playerCustomization = customization;
        m_bPlayerCustomization = true;
    }
    void ClearPlayerCustomization() { m_bPlayerCustomization = false; }
    const ResourceManagement::VehicleCustomization* GetPlayerCustomization() const
    {
        return m_bPlayerCustomization ? &m_playerCustomization : nullptr;
    }
    // The painting of player-made menu cars: the batches still being written (a car's
    // livery, then with window data its windscreen and mask), and the cars that arrived and
    // are painted from the next synchronisation point.
    size_t GetPaintBatchCount() const;
    size_t GetUnpaintedCarCount() const { return m_unpaintedCars.size(); }
    // The "Car" a menu car was built over (empty for none).
    static ZUN::CObjectId MenuCarOf(ResourceManagement::Resource* menuCar);
    // The per-frame update at the engine's update point: the fade and the turntable move on
    // by the frame time (at most kMaxFrameTime); nothing while the scene is off.
    void UpdateFrame(float frameTime);
    // The engine's synchronisation point: a deferred unload first, then, with the menu world
    // there and the scene on, the fade's states: a new car fades the shown one out, is
    // swapped in while hidden and fades in.
    void SyncPoint();

    // The engine's thread manager the module's synchronisation command joins (not owned;
    // null: none). The command is made on the first RequestMenuWorld with a manager set: at
    // the engine's update point it runs UpdateFrame with the engine time gone by, at the
    // synchronisation point SyncPoint; it ends once the module goes.
    void SetThreadManager(ZUN::CThreadManager* threads) { m_pThreads = threads; }
    // The engine's live worlds (not owned; null: none): the menu world joins them at the
    // synchronisation point after it arrived, reordered to run first, and leaves them when
    // it is withdrawn.
    void SetWorldManager(ZUN::CWorldManager* worlds) { m_pWorldManager = worlds; }
    // The world of the "MenuWorld" resource while it is there (the resource holds it).
    RenderLib::Base3dWorld* GetMenuWorld() const { return m_pMenuWorld; }
    bool HasSynchronisation() const { return m_pSynch != nullptr; }

    // The wheels the shown car takes: "GRAV" 3, "SNOW" 4, "ASPHW" 1, "ASPHD" 2, any other
    // name 0.
    void SetTrackSurface(const char* surface);
    int32_t GetTyreSurfaceMode() const { return m_iTyreSurfaceMode; }
    // What the car's wheels are given for a mode: a car with its own dry-tarmac wheels
    // ("WHEEL_P_ASPHD_FL") shows its default as wet tarmac; a car without them has no
    // tarmac wheels to show.
    static int32_t ResolveWheelSurface(int32_t mode, bool hasTarmacWheels);
    // The wheel variant of the car's wheel behaviours a mode shows (their variants are kept
    // by surface: the car's own 0, dry tarmac 1, wet tarmac 2, gravel 3, snow 4).
    static uint32_t WheelVariantOf(int32_t mode);
    // The mode, resolved for the car's wheels, shown by every wheel behaviour of the car
    // (nothing for none); the shown car takes it when it is attached and when the surface
    // changes.
    static void ApplyWheelSurface(GCLib::GraphicComponentInterface* car, int32_t mode);

    // The vehicle a participant drives instead of its own (vehicle and livery ids), as the
    // menus choose: set, removed and cleared on the requested table, handed to the race's
    // construction by the commit. The commit answers how many committed entries changed
    // (0 when both tables were equal).
    struct VehicleOverride {
        ZUN::CObjectId vehicle;
        ZUN::CObjectId livery;
    };
    void SetVehicleOverride(const ParticipantId& participant, const VehicleOverride& value);
    void RemoveVehicleOverride(const ParticipantId& participant);
    void ClearVehicleOverrides() { m_requestedOverrides.clear(); }
    size_t CommitVehicleOverrides();
    // Null for a participant without a committed override.
    const VehicleOverride* FindCommittedOverride(const ParticipantId& participant) const;
    size_t GetCommittedOverrideCount() const { return m_committedOverrides.size(); }
    size_t GetRequestedOverrideCount() const { return m_requestedOverrides.size(); }

    // The "Game" set: the menu world with its settings, the 15 driver-name textures, the
    // wheel threads "P", "D" and "M", then each car effect's particle type and system file.
    static void BuildMenuWorldRequests(const WorldViewSettings& setting, ResourceManagement::SetParameterList& list);
    // Asks the resource sets for the "Game" set; false when they refuse it (or there are
    // none).
    bool RequestMenuWorld(const WorldViewSettings& setting);
    bool HasMenuWorld() const { return IsMenuSceneReady(); }
    // The resource sets the module asks and observes (not owned): the race factory's once
    // the start-up handed them over, else these.
    void SetResourceSetManager(ResourceManagement::SetManager* sets);
    ResourceManagement::SetManager* GetResourceSetManager() const;
    // What the resource sets tell of the kinds the module observes ("MenuWorld", "MenuCar",
    // "CustomMenuCar", "Car", "DetailData", "LiveryData", "GlassData", "GlassMaskData",
    // "CustomTexturePool", "PhantomCar", "AfterEffects").
    void OnResourceAvailable(const ZUN::CObjectId& kind, const ZUN::CObjectId& id);
    void OnResourceWithdrawn(const ZUN::CObjectId& kind, const ZUN::CObjectId& id);
    // Ghost cars of the race: the car of the ghost's vehicle (pilot and livery kept for
    // when it arrives) requested in the race's set as ghost number 100 for the participant.
    // A new request replaces the previous number 100 and keeps the set's other ghosts.
    // False when the sets refuse the request (or there are none).
    static constexpr int32_t kRequestedPhantomNumber = 100;
    struct PhantomCarRequest {
        ParticipantId participant;
        ZUN::CObjectId resource;
        ZUN::CObjectId vehicle;
        ZUN::CObjectId pilot;
        ZUN::CObjectId livery;
    };
    bool RequestPhantomCar(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& pilot, const ZUN::CObjectId& livery,
                           const ParticipantId& participant);
    // The list a ghost request asks for: the new ghost's request, then each tracked ghost
    // whose "ParticipantId" is not the requested number.
    static void BuildPhantomCarRequests(const ResourceManagement::ResourceParams& ghost,
                                        ResourceManagement::SetManager& sets,
                                        ResourceManagement::SetParameterList& list);
    // Whether the participant's requested ghost car is built.
    bool IsPhantomCarReady(const ParticipantId& participant) const;
    const std::vector<PhantomCarRequest>& GetPendingPhantomCars() const { return m_pendingPhantoms; }
    // The race's resource set (copied from the race settings when its construction starts).
    void SetRaceResourceSet(const ZUN::CObjectId& set) { m_raceSet = set; }
    const ZUN::CObjectId& GetRaceResourceSet() const { return m_raceSet; }

    // The driver and window names wait for the render side's next turn.
    bool AreDetailTextsPending() const { return m_bDetailTextsPending; }
    bool AreWindowTextsPending() const { return m_bWindowTextsPending; }

    // Around a race: the race's car on the turntable for the race menu; the menu scene
    // handed back after the race, the track's surface under the car and the player's car
    // remembered for the menus that follow.
    void PrepareForRace();
    void ReturnFromRace(const ZUN::CObjectId& pilot, const ZUN::CObjectId& vehicle, const char* track);
    const ZUN::CObjectId& GetRememberedPilot() const { return m_rememberedPilot; }
    const ZUN::CObjectId& GetRememberedVehicle() const { return m_rememberedVehicle; }
    // The graphic configuration the shown car was last switched to ("Menu",
    // "MenuPrerace"; empty before any).
    const ZUN::CObjectId& GetCarConfiguration() const { return m_carConfiguration; }
    static inline const ZUN::CObjectId kPreRaceConfiguration{"MenuPrerace"};

    void ApplyGraphicsSettings() override { ++m_iGraphicsApplied; }
    bool IsMenuSceneReady() const override { return m_bMenuSceneReady; }
    void SetMenuSceneReady(bool ready) { m_bMenuSceneReady = ready; }
    int32_t GetGraphicsAppliedCount() const { return m_iGraphicsApplied; }
    // The menu scene's cars by slot (what the scene would build): the lists are read up to
    // the shortest of the three; a negative slot is refused. The car of the slot given is
    // the one to show: its resource is requested on the turntable (a slot without a car,
    // "INVALID_VEHICLE", changes nothing).
    struct MenuCar {
        ZUN::CObjectId driver;
        ZUN::CObjectId vehicle;
        ZUN::CObjectId extra;
    };
    void SetMenuCars(int32_t slot, const ZUN::CGrowableArray<ZUN::CObjectId>& drivers,
                     const ZUN::CGrowableArray<ZUN::CObjectId>& vehicles,
                     const ZUN::CGrowableArray<ZUN::CObjectId>& extras) override;
    const std::vector<MenuCar>& GetMenuCars() const { return m_menuCars; }
    // The car resource a menu car is shown as: the "Car" the graphics make of the driver and
    // vehicle; without the graphics' resource types, an id naming both.
    ZUN::CObjectId MakeMenuCarId(const ZUN::CObjectId& driver, const ZUN::CObjectId& vehicle) const;
    // The show room stands on the track's surface ("TerrainType" of its graphics); a track
    // without graphics leaves gravel.
    void SetShowRoomSurface(const char* track) override;
    const std::string& GetShowRoomSurface() const { return m_showRoomSurface; }
    // The menu scene's camera per menu state, read from "Data/StateCameraMapping.xml"
    // (StateCameraMapping.h).
    struct StateCameraPair;
    class StateCameraMapping;
    // The program's race construction: its steps and sequence, handed the program's
    // resource managers once the start-up has read the resource types and sets.
    RaceConstruction::RaceFactory& GetRaceFactory() { return m_raceFactory; }

    // The race's construction, as the race's initialisation starts it: the vehicle choices
    // are committed, the race's resource set becomes the settings' game mode, and the
    // factory builds a race of a copy of the settings, its request a copy of the menu
    // world's view settings, at the hooks of the module's thread manager. False, nothing
    // started, without a thread manager, while a construction runs, or when memory runs
    // out. A finished construction of before is released first.
    bool StartRaceConstruction(const CAbsRaceSettings& settings, const WorldViewSettings& setting);
    // The program's: its race settings record and the player's view settings.
    void ConstructRace() override;
    // True once the race is built and until it is released (by whoever holds it); a
    // construction that failed is never constructed (GetRaceConstructionReport says why).
    bool IsRaceConstructed() const override;
    // A construction refused at its start (no thread manager, one still running, no
    // memory) or stopped by one of its steps.
    bool HasRaceConstructionFailed(std::string* o_why) const override;
    // Frees what the construction made: the race too while nobody released it. False,
    // nothing freed, while the construction still runs.
    bool ReleaseRaceData();
    RaceConstruction::RaceData* GetRaceData() const { return m_pRaceData; }
    // What the last construction reported (its failure among it); empty without one.
    std::string GetRaceConstructionReport() const;
    // The worker the construction's worker steps run on (not owned; null: the program's).
    void SetConstructionWorker(WorkingThread* worker) { m_pConstructionWorker = worker; }
    // The request a race is built with: the view settings' 24 bytes as three words, the
    // fog switch in the first byte.
    static RaceConstruction::RaceRequest MakeRaceRequest(const WorldViewSettings& setting);
    // The car resource a race participant's car is built as (the pre-loading's "Car").
    ZUN::CObjectId MakeRaceCarId(const CVehicleCfg& participant, int32_t index) const;

private:
    class StateMachineObserver final : public FSMMenuStateEventsObserver {
    public:
        explicit StateMachineObserver(Resources3dModule& owner) : m_owner(owner) {}
        // The two notices that carry the state that has just become current.
        void OnStateChanged(const char* flow, const char* from, const char* to, const FSMTagArray&,
                            const FSMTagArray&) override;
        void OnStateReturned(const char* flow, const char* from, const char* to, const FSMTagArray&,
                             const FSMTagArray&) override;

    private:
        Resources3dModule& m_owner;
    };
    class SynchCmd;
    // The built race's end, whoever releases it: its cars' graphics go first, and the race
    // data forgets the race and its worlds.
    class BuiltRaceObserver final : public RaceLifeCycleEventsObserver {
    public:
        explicit BuiltRaceObserver(Resources3dModule& owner) : m_owner(owner) {}
        void OnCountdownStarted() override {}
        void OnRaceBegin() override {}
        void OnRaceStep() override {}
        void OnRaceFrame() override {}
        void OnRaceFinished() override {}
        void OnRaceRestart() override {}
        void OnRaceDestroyed() override { m_owner.OnBuiltRaceDestroyed(); }

    private:
        Resources3dModule& m_owner;
    };
    // The graphics' resource of that id (null when absent or without graphics).
    ResourceManagement::Resource* FindGraphicsResource(const ZUN::CObjectId& id) const;
    // Follows the race once the construction made it (at most once per race).
    void FollowBuiltRace() const;
    void OnBuiltRaceDestroyed();
    // The first local human of the race data's participants; null for none.
    const CVehicleCfg* FindRaceLocalHuman(int32_t* index) const;
    class MenuResourceObserver final : public ResourceManagement::SetManager::Observer {
    public:
        explicit MenuResourceObserver(Resources3dModule& owner) : m_owner(owner) {}
        void OnItemAdded(const ZUN::CObjectId& group, const ResourceManagement::ResourceId& id) override
        {
            m_owner.OnResourceAvailable(group, id.id);
        }
        void OnItemRemoved(const ZUN::CObjectId& group, const ResourceManagement::ResourceId& id) override
        {
            m_owner.OnResourceWithdrawn(group, id.id);
        }

    private:
        Resources3dModule& m_owner;
    };
    struct ObjectList {
        ZUN::CObjectId id;
        ZUN::CGrowableArray<uint32_t> items;
    };
    struct OverrideEntry {
        ParticipantId participant;
        VehicleOverride value;
    };
    // The handlers of the menu states.
    void EnterStart();
    void EnterAttractVideo();
    void EnterMainMenuReturn();
    void EnterMainMenus();
    void EnterCarShown();
    void EnterCarHidden();
    void EnterRaceLoadingOpen();
    void EnterRaceLoadingClose();
    void ExitRaceLoadingClose();
    void EnterExitToRace();
    void EnterLeaveRace();
    void EnterCareerMainMenu();
    void ShowCar();
    void HideCar() { m_bCarVisible = false; }
    // Takes the shown car off and the requested one on; answers whether the car was
    // visible before.
    bool SwapCar();
    void RemoveDisplayedCar();
    // The built car of that "Car" resource (null when it is not there or not a car).
    GCLib::GraphicComponentInterface* FindCarObject(const ZUN::CObjectId& car) const;
    void AttachCar(GCLib::GraphicComponentInterface* car);
    // A car withdrawn: no longer wanted, and off the turntable at the next point when shown.
    void WithdrawCar(const ZUN::CObjectId& car);
    // A menu car's content into the menu world; its car becomes the requested one when the
    // menus selected it.
    void JoinMenuWorld(const ZUN::CObjectId& menuCar);
    // Player-made menu cars: their batches handed to the texture writing, and once written
    // the painted textures bound to the car, which then joins the world.
    struct PaintJob {
        ZUN::CObjectId menuCar;
        std::string carId;
        TextureWriteData* body = nullptr;
        CComposedTextureRender* bodyRenderer = nullptr;
        TextureWriteData* glass = nullptr;
        TextureWriteData* mask = nullptr;
        CComposedTextureRender* glassRenderer = nullptr;
    };
    void StartPaintJobs();
    void FinishPaintJobs();
    static void FreePaintJob(PaintJob& job);
    // The turntable's matrix, fade and wheels handed to the shown car's input.
    void FillCarInput();
    // Whether a part of CAR holds an input other than OWN (a race's, when the race took the car).
    static bool HoldsOtherInput(const GCLib::GraphicComponentInterface& car, const GCLib::BehaviourInput* own);
    // Whether a part of CAR holds no input (a race let it go).
    static bool HasPartWithoutInput(const GCLib::GraphicComponentInterface& car);
    // The menu world's dummy and cube map, looked up once; released when the world goes.
    void FindTurntable();
    void ReleaseTurntable();
    void UpdateLookAt();
    void ObserveResources(ResourceManagement::SetManager* sets);
    bool RequestMenuSet(const ZUN::CObjectId& set, const ResourceManagement::SetParameterList& list);

    std::unique_ptr<CXR_BoxCameraMng> m_pBoxCameraMng;
    StateCameraMapping* m_pStateCameras = nullptr; // made by StateCameraMapping::Load
    std::string m_stateCameraError;
    std::vector<ObjectList> m_objectLists;
    StateMachineObserver m_stateObserver{*this};
    SubscriberHelper<FSMMenuStateEventsObserver> m_stateSubscription{&m_stateObserver};
    MenuResourceObserver m_resourceObserver{*this};
    ZUN::CThreadManager* m_pThreads = nullptr;
    ZUN::CWorldManager* m_pWorldManager = nullptr;
    RenderLib::Base3dWorld* m_pMenuWorld = nullptr;
    std::unique_ptr<GCLib::BehaviourInputVehicle> m_pCarInput;
    GCLib::GraphicComponentInterface* m_pDisplayedCarObject = nullptr; // held by its resource
    ZUN::CObject3d* m_pCarSelectionDummy = nullptr;                     // a reference of the module's
    ZUN::ITexture* m_pMenuCubeTexture = nullptr;                        // a reference of the module's
    ZUN::GMatrix m_turntableBase = ZUN::GMatrix::IDENTITY;
    SynchCmd* m_pSynch = nullptr; // the thread manager owns it; each side forgets the other when it goes
    ResourceManagement::SetManager* m_pSets = nullptr;     // set by the owner; null: the factory's
    ResourceManagement::SetManager* m_pObserved = nullptr; // the sets the observer is registered with
    ZUN::CObjectId m_menuSet;
    ZUN::CObjectId m_requestedCar;
    ZUN::CObjectId m_selectedCar;
    ZUN::CObjectId m_displayedCar;
    ZUN::CObjectId m_rememberedPilot;
    ZUN::CObjectId m_rememberedVehicle;
    ZUN::CObjectId m_carConfiguration;
    float m_fRotationSpeed = 0.0f;
    float m_fTurntableAngle = 0.0f;
    float m_fYawOffset = 0.0f;
    float m_fViewValue = 0.0f;
    float m_fCameraTilt = 0.0f;
    float m_fSteeringAngle = kMenuSteeringAngle;
    float m_fFadeProgress = 0.0f;
    float m_fFadeWeight = 0.0f;
    // The turntable's centre (the shown car's box centre; the origin without graphics), the
    // camera's base position and unit direction, and the view kept on the car.
    ZUN::GVector3 m_vPivot{0, 0, 0};
    ZUN::GVector3 m_vBaseCameraPos{0, 0, 0};
    ZUN::GVector3 m_vBaseCameraDir{0, 0, 1};
    ZUN::GVector3 m_vEye{0, 0, 0};
    ZUN::GVector3 m_vTarget{0, 0, 0};
    bool m_bCameraLookAt = false;
    int32_t m_iFadeState = 0;
    int32_t m_iTyreSurfaceMode = kSurfaceGravel;
    int32_t m_iCarAttachCount = 0;
    bool m_bSceneActive = true;
    bool m_bCarVisible = true;
    bool m_bDeferredUnload = false;
    bool m_bMainMenuReturn = false;
    // The turntable's base (the world's car-selection dummy) is found at the first
    // synchronisation point with the menu world there.
    bool m_bTurntableKnown = false;
    bool m_bDetailTextsPending = false;
    bool m_bWindowTextsPending = false;
    RaceConstruction::RaceFactory m_raceFactory;
    RaceConstruction::RaceData* m_pRaceData = nullptr; // owned; the factory's sequence runs on it until ready
    WorkingThread* m_pConstructionWorker = nullptr;
    mutable BuiltRaceObserver m_builtRaceObserver{*this};
    mutable SubscriberHelper<RaceLifeCycleEventsObserver> m_builtRaceSubscription{&m_builtRaceObserver};
    mutable bool m_bFollowingRace = false;
    mutable bool m_bConstructionFailureLogged = false;
    // The built race's construction report went to the program's report (once a race).
    mutable bool m_bConstructionReportSent = false;
    std::string m_constructionRefusal; // why the last construction asked for did not start
    std::vector<MenuCar> m_menuCars;
    ResourceManagement::VehicleCustomization m_playerCustomization;
    bool m_bPlayerCustomization = false;
    std::vector<ZUN::CObjectId> m_unpaintedCars;
    // The cars whose menu car has joined the menu world (a player-made one once painted):
    // only these are taken for the turntable as soon as they are selected. A car the worker
    // has built but whose arrival is not handled yet waits for it.
    std::vector<ZUN::CObjectId> m_joinedCars;
    std::vector<PaintJob> m_paintJobs;
    std::vector<OverrideEntry> m_requestedOverrides; // by participant
    std::vector<OverrideEntry> m_committedOverrides; // by participant
    std::vector<PhantomCarRequest> m_pendingPhantoms;
    ZUN::CObjectId m_raceSet;
    std::string m_showRoomSurface;
    bool m_bMenuSceneReady = true;
    int32_t m_iGraphicsApplied = 0;
};
