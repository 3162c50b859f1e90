// What a run of the program drew, read from the render device's log at the end of every
// frame: each frame of a race's racing state ("Game", from its start to the finish) must
// clear the picture and its depth, then begin the race world's scenes seen through the race
// camera (its eye behind and above the followed car, following it) and draw the car's body
// and wheels, their records turning with the physics wheels (a camera in the car standing at
// it instead, and a looking-back chase camera anywhere above it; a car seen from its cockpit
// or hidden by its camera drawing no body); apart, whether the drawn
// wheels stand where their physics wheels are, which of the player's cameras showed the race
// and how it looked back, and what of the car (its outside, its crew, its cockpit) each of
// them drew.
// Each frame that draws the menu world must see it through the showroom camera. The
// program's report prints the tallies.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/EffectEngineValues.h"
#include "platform/render/RenderBackend.h"

class CRace;
class CXR_BoxCameraMng;
namespace ZUN {
class CEngine;
class CGameWorld;
class CRenderDevice;
} // namespace ZUN
namespace RenderLib {
class Base3dWorld;
class PriorityRenderSection;
}

class RaceFrameWatch {
public:
    // Farthest the race camera's eye may stand from the car it follows.
    static constexpr float kFollowDistance = 30.0f;
    // Farthest a camera in the car (bonnet, cockpit) may stand from the car's origin.
    static constexpr float kInsideDistance = 3.0f;
    // How far a drawn wheel may stand from its physics wheel.
    static constexpr float kWheelTolerance = 0.02f;
    // How far an animated object's sound may lag behind the object: the world hands the
    // sound the centre its render side stored, a frame or two of the object's way before.
    static constexpr float kSoundFollowDistance = 2.0f;

    struct RaceTally {
        int frames = 0; // frames of the racing state
        int drawn = 0;  // of those, drawn in full
        // The fewest of the car's objects drawn in one frame (-1: no frame yet).
        int carObjects = -1;
        std::string firstShort; // why the first frame drawn short was short
        // Frames whose drawn wheels stood at their physics wheels (within kWheelTolerance).
        int placed = 0;
        std::string firstUnplaced;
        // The effects and techniques the last frame drawn in full drew with ("Generic.fx
        // Sky, ..."), each once, sorted: the stage's sky and ground beside the car's.
        std::string effects;
        // In a window: the racing frames that followed a racing frame, the real time between
        // them, and the most draw calls and triangles the GPU was given in one of them.
        int windowFrames = 0;
        double windowSeconds = 0.0;
        uint32_t mostDrawCalls = 0;
        uint64_t mostTriangles = 0;
        // Frames whose world had taken a camera focus, and the fastest focus its scenes'
        // motion blur was handed (m/s, from the blur's target step).
        int focused = 0;
        float fastestFocus = 0.0f;
        // Frames whose world's focus volume was built on the player's car's body, and the
        // size of the body's box it took.
        int focusOnCar = 0;
        ZUN::GVector3 focusBox;
        // The particles each terrain effect of the cars' wheels has thrown up so far, as "Dust
        // on Gravel 1234, MudThrow on Mud 56" (the vehicles' particle set-up's effects with a
        // terrain, in its order): what each surface raised.
        std::string dust;
        // The world's particle depth order, as the race's world last counted it.
        uint32_t particleSorts = 0, particleSystems = 0, particleSortedLive = 0, particleOutOfOrder = 0,
                 particleMostLive = 0;
        // Frames whose scenes laid rain over their picture, and the sun the world's daylight
        // sky stood under in the last frame (none: no sky).
        int rained = 0;
        // Frames whose bloom had measured the scene's brightness, its adaptation's weight (0:
        // as dark as its minimum, 1: as bright as its maximum) at its lowest, highest and last,
        // and the exposure the mixer graded its copy at, lowest and highest.
        int luminanceFrames = 0;
        float luminanceLowest = 0.0f, luminanceHighest = 0.0f, luminanceLast = 0.0f;
        float exposureLowest = 0.0f, exposureHighest = 0.0f;
        // The light along the track at the player's car: frames whose device held light probes,
        // and an upward face's share of their light (1 under the open sky, as the probed
        // technique takes it) at its lowest and highest, each with the distance along the
        // stage's line (metres from its start) the car stood at.
        int probed = 0;
        float probeLowest = 0.0f, probeLowestAt = 0.0f, probeHighest = 0.0f, probeHighestAt = 0.0f;
        // Frames drawn with wet surfaces, and the last wet surface drawn.
        int wet = 0;
        ZUN::SWetSurface wetSurface;
        // The world's effect switches in the last frame, as the player's settings left them
        // ("all on", or the effects switched off by name).
        std::string switchedOff;
        // The race scene's lens drops: the water passes drawn, the drops of the last one, and
        // the cockpit's hand-overs the world gave them.
        int dropPasses = 0, dropsDrawn = 0;
        uint32_t dropHandOvers = 0;
        int wipedFrames = 0; // frames whose water pass laid a wiper's sweep
        int wipedQuads = 0;  // that pass's swept quads in the last of them
        int glassFrames = 0;       // frames whose drops were laid on the cockpit's glass
        int glassCorners = 0;      // the glass's corners the last of them laid them on
        int glassMeshRenders = 0;  // the effect's renders onto meshes so far
        // The stage's water: the objects in the interactive water section's simulation, frames
        // it drew its water in (the chosen object drawn ahead of its list), the updates that
        // handed it the followed car's wheels, the wheels' presses into the water, the waves'
        // highest crest and deepest trough, and the sky's share
        // mirrored in the last frame drawn with water.
        size_t waterObjects = 0;
        int waterDrawn = 0;
        uint32_t waterHandOvers = 0, waterPresses = 0;
        float waterCrest = 0.0f, waterTrough = 0.0f, waterMirrors = 0.0f;
        bool waterTargetIsCar = false;
        // The world's special sections (those with an object slot): their count and the
        // first's name, frames its slot held the followed car's body, and the times the slot
        // was given another object.
        size_t specialSections = 0;
        std::string specialName;
        int specialHeldCar = 0;
        uint32_t specialChanges = 0;
        // The race world's priority section ("OpaqueDynamicSection"): the objects it was
        // handed and those left in the cars' own section, frames it drew, frames whose drawn
        // list ran in its table's order (each run of one technique by the meshes' group
        // orders, the runs by their keys), frames by the angle group chosen, and the first
        // and last of the table's meshes the last such frame drew.
        bool prioritySection = false;
        size_t priorityObjects = 0, carsObjects = 0;
        int priorityDrawn = 0, priorityInOrder = 0;
        std::vector<int> priorityGroupFrames;
        std::string priorityFirstMesh, priorityLastMesh;
        // The race scene's after effects as its synchronisation links them: frames whose
        // mixer held the bloom's and the flare's effects and the particle section, and
        // frames whose particles left their half buffer to the mixer.
        int afxLinked = 0, particlesToMixer = 0;
        // The planar environment map: the materials the world switches to it, the mirror's
        // height, frames the race's camera asked for it, frames whose drawing drew the map and
        // had its materials read it, or take their main technique (the world's counts as last
        // seen).
        size_t planarMaterials = 0;
        float planarHeight = 0.0f;
        int planarAsked = 0, planarDrawn = 0, planarRead = 0, planarMain = 0;
        // Frames whose device log holds a pass binding the map (the water drawn reading it).
        int planarBound = 0;
        uint32_t planarDrawnSeen = 0, planarReadSeen = 0, planarMainSeen = 0;
        bool skySun = false;
        ZUN::GVector3 sun;
        // The world's animated objects (its animators' targets with meshes) and those a
        // mobile sound of the stage follows; of the first with a sound: the farthest its
        // centre went from where it was first seen, the sound's engine voice's plays, the
        // frames it played in, of those the frames it stood within kSoundFollowDistance of
        // the object's centre, and the farthest the voice's place went from its first.
        size_t animatedObjects = 0, animatedWithSound = 0;
        bool animatedSeen = false, voiceSeen = false;
        ZUN::GVector3 animatedStart, voiceStart;
        float animatedMoved = 0.0f, voiceMoved = 0.0f;
        uint32_t voicePlays = 0;
        int voicePlaying = 0, voiceFollowing = 0;
        // Frames whose world's sections drew the first object with a sound.
        int animatedDrawn = 0;
        // How often the world's thread camera put the world's camera on its targets'
        // viewport, and the viewport the camera stood on in the last frame.
        uint32_t cameraTakes = 0;
        uint32_t cameraWidth = 0, cameraHeight = 0;
        // The player's cameras the race was seen through, in the order shown ("Rear,
        // Bonnet"; "none" while another camera was shown), and the frames its cameras looked
        // back in: of those, the frames seen facing the car's rear.
        std::string gameCameras;
        std::string lastGameCamera;
        // Every camera the race was seen through, by its name, in the order shown (each
        // stretch once: "Rear, WreckFar, Rear").
        std::string shownCameras;
        std::string lastShownCamera;
        int lookBackFrames = 0;
        int lookBackFacingRear = 0;
        // Of the frames looking back from the cockpit, those graded as the cockpit camera's
        // look-back block (its colour look-up), and that block's contrast.
        int lookBackGraded = 0;
        float lookBackContrast = 0.0f;
        // What of the player's car each camera showed, per camera in the order first shown
        // (the player's camera by name, "looking back" added while it looks back): its frames
        // and, of those, the frames that drew its outside (an object of its body's tree with
        // a mesh), its crew (an object of the driver's or co-driver's) and its cockpit (an
        // object of the cockpit's or the hands').
        struct CarShown {
            std::string camera;
            int frames = 0;
            int body = 0;
            int crew = 0;
            int cockpit = 0;
        };
        std::vector<CarShown> carShown;
        // What each section of the race world drew in the last racing frame ("Static N,
        // Cars M, ...": the objects each drew, each once).
        std::string sectionsDrawn;
    };
    struct MenuTally {
        int frames = 0; // frames that drew the menu world's scene
        int drawn = 0;  // of those, seen through the showroom camera
        std::string firstShort;
        // In a window: the seconds from each menu frame's end to the next's, when both drew
        // the menu world.
        std::vector<double> windowIntervals;
    };

    // What the last checked race frame left for the next: the wheels' spin angles and the
    // car's place.
    struct CarMemory {
        bool valid = false;
        ZUN::GVector3 position{0.0f, 0.0f, 0.0f};
        float angles[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        bool braked[4] = {false, false, false, false}; // the wheel's brake held in the frame before
    };

    // Reads every frame of the engine as it ends (one watch per engine).
    void Install(ZUN::CEngine& engine);
    void Uninstall(ZUN::CEngine& engine);
    // One ended frame: the current race's frame while it races, the menu world's frame.
    void OnFrame(ZUN::CEngine& engine);

    // A race frame drawn in full: empty; otherwise why not. Each wheel the frame drew must
    // show the tyre and the rim of the stage's surface (drawn by the race world's sections)
    // and nothing of another surface's wheel sets. `carObjects` receives how many of
    // the followed car's objects the frame drew (-1 for a car seen from its cockpit or hidden
    // by its camera, whose objects are not counted); `placement` why a drawn wheel did not
    // stand at its physics wheel (empty when each did); `sectionsDrawn` what each section of
    // the race world drew ("Static N, Cars M, ...").
    static std::string CheckRaceFrame(const ZUN::CRenderDevice& device, const CRace& race, CarMemory& memory,
                                      int* carObjects, std::string* placement, std::string* sectionsDrawn = nullptr);
    // A menu frame: whether it drew the menu world's scene (`drewMenu`) and, when it did,
    // empty when seen through the showroom camera, else why not.
    static std::string CheckMenuFrame(const ZUN::CRenderDevice& device, const CXR_BoxCameraMng& showroom,
                                      bool* drewMenu);

    const std::vector<RaceTally>& GetRaces() const { return m_races; }
    // An online race's count-down: the steps it reached while its start was agreed and the
    // seconds then left to the start ("1 at 3.98 s, 2 at 2.98 s, ..."), as last read; empty
    // when no such step was read.
    const std::string& GetAgreedCountdown() const { return m_agreedCountdown; }
    const MenuTally& GetMenu() const { return m_menu; }
    // In a window: times `frames` frames of one full-screen textured quad (the backend's
    // yardstick), printed beside the race's and the menu's frames. Nothing without a window.
    void TimeBaseline(ZUN::CEngine& engine, uint32_t frames);
    // "Qel2 race frames drawn N of M, camera, car objects K" per race (with why the first
    // short frame was short), in a window how fast they came and the most the GPU drew in
    // one, and the menu frames; in a window, what the GPU held (the most block-compressed
    // textures at once), how many objects' GPU copies went after they died, and how depth
    // reached the GPU; and "Qel2 race count-down steps: ... before the agreed start" after
    // an online race's count-down; per race "Qel2 race cameras shown: NAME, ..." (every
    // camera in the order shown), "Qel2 race car drawn per camera: Rear: body N of M
    // frames, crew N, cockpit K | ..." and "Qel2 race objects drawn by section in the last
    // frame: Static N, Cars M, ...". In a window, "Qel2 menu frames in the window: ..." (the
    // median menu frame) and "Qel2 baseline frames in the window: ..." (TimeBaseline).
    void Print(std::FILE* out) const;

private:
    std::vector<RaceTally> m_races;
    MenuTally m_menu;
    std::string m_agreedCountdown;
    const CRace* m_pRace = nullptr;
    unsigned m_uiEndedRaces = 0;
    CarMemory m_car;
    // The engine's frame number of the last racing frame and when it ended.
    int64_t m_lastRacingFrame = -2;
    std::chrono::steady_clock::time_point m_lastRacingTime;
    // The same of the last menu frame.
    int64_t m_lastMenuFrame = -2;
    std::chrono::steady_clock::time_point m_lastMenuTime;
    // What TimeBaseline measured: the frames and the seconds one took, and how many of its
    // batches were timed through the races (a batch of kBaselineBatchFrames after every
    // kRacingFramesABaselineBatch racing frames' presents).
    uint32_t m_baselineFrames = 0;
    double m_baselineSeconds = 0.0;
    uint32_t m_baselineThroughBatches = 0;
    double m_baselineEndSeconds = 0.0; // the median of the batches at the end alone
    // (As many frames a batch as the batches at the end take, so that each batch waits as
    // long for the GPU at its ends.)
    static constexpr uint32_t kRacingFramesABaselineBatch = 24, kBaselineBatchFrames = 24;
    static constexpr uint32_t kEndBaselineBatches = 5; // timed at the end of the run
    uint32_t m_racingSinceBaseline = 0;
    // The wall time of the batches timed after presents, as last seen.
    double m_baselineWallSeen = 0.0;
    uint32_t m_displayWidth = 0, m_displayHeight = 0;
    // The drawing backend's counts at the last frame, and the most compressed textures seen.
    bool m_bGpuSeen = false;
    ZUN::SBackendResourceCounts m_gpu;
    uint32_t m_uiMostCompressed = 0;

    void CountWindowFrame(ZUN::CEngine& engine, RaceTally& tally);
    // The frame's player's camera and look back.
    static void TallyCameras(const CRace& race, RaceTally& tally);
    // The world's animated objects, and where the first one's sound's voice stands.
    static void TallyAnimatedObjects(const ZUN::CGameWorld& world, RaceTally& tally);
    // The priority section's objects, its drawn list's order and angle group this frame.
    static void TallyPrioritySection(const ZUN::CGameWorld& world, RenderLib::PriorityRenderSection& priority,
                                     RaceTally& tally);
    // What of the player's car the frame drew under its camera.
    static void TallyCarShown(const ZUN::CRenderDevice& device, const CRace& race, RaceTally& tally);
};
