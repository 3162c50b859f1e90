// The race construction's set-up step (on the worker): the race started on its grid with
// its flow, the cars' wheels and rims dirtied for the track's surface, the race's opaque
// dynamic meshes ordered, the track's world streaming from the starting grid, and the crews
// players made painted in their colours.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/resources/WorkSequence.h"
#include "libs/genericlib/Functor.h"
#include "platform/engine/Math.h"

class SceneFile;
namespace ResourceManagement {
struct CrewLiveryInfo;
class QEL_GraphicResourceManager;
} // namespace ResourceManagement
class CAbsRace;
class CXR_BaseVehicle;
struct ChallengeRules;
class CRace;
namespace ZUN {
class CObjectId;
class CObject3d;
class CWorld;
} // namespace ZUN
namespace GCLib {
class GraphicComponentInterface;
}
namespace RaceConstruction {
class RaceData;
}

class QEL_SetupStep : public WorkSequence::SequenceStep {
public:
    QEL_SetupStep() : SequenceStep(kWorker) {}
    // Out of the callback lists of the race it put its callbacks in, when that race is
    // still the current one.
    ~QEL_SetupStep() override;
    QEL_SetupStep(const QEL_SetupStep&) = delete;
    QEL_SetupStep& operator=(const QEL_SetupStep&) = delete;
    bool Run(WorkSequence::SequenceData* data) override;

    // --- The course's markers, placed by the race at each start (its callback list 0)
    // The current race's checkpoint gates: with none, gates 0 to 3 hidden; otherwise each
    // gate mapped onto the racing line, gates from the eleventh on and those without an
    // entry hidden, the others' two posts ("Checkpoint" world resources 2i + 1 and 2i + 2)
    // given their transforms (on a track whose ground is an adjacency map) and shown. A
    // gate whose posts are not both built ends the placing.
    void PlaceCheckpoints();
    // The current race's two challenge sign pairs ("ChallengeSign" world resources 2i + 1
    // and 2i + 2) at the race's stored sign places, when both signs of a pair are built.
    void PlaceChallengeSigns();
    // The graphic resources the markers are looked up in (not owned); the set-up hands over
    // the race data's.
    void SetGraphics(ResourceManagement::QEL_GraphicResourceManager* graphics) { m_pGraphics = graphics; }
    const std::vector<float>& GetGateDistances() const { return m_gateDistances; }
    const std::vector<uint32_t>& GetGateValues() const { return m_gateValues; }
    // The root object of a course marker's world resource of that type and index; null when
    // the resource is not a built world.
    static ZUN::CObject3d* FindMarkerRoot(ResourceManagement::QEL_GraphicResourceManager& graphics, const ZUN::CObjectId& type,
                                          unsigned index);

    // The track's world ("ScnFile0") streams from its merged list, else from its plain one;
    // nothing streams when neither can be read.
    static void StartStreaming(const SceneFile& scene, ZUN::CWorld* world);

    // Before the race's graphics are set up: the crews, the wheels' and rims' dirt, the
    // phantoms, the local human's modules and the order of the race's opaque dynamic meshes,
    // the water, the super special stage's fade, the photo mode's and the cars' camera-based
    // level of detail (those above the race core through the installed RaceGraphicsSetUp).
    virtual void BuildRaceGraphics(RaceConstruction::RaceData& data);
    // A challenge's sign places from its rules: the first pair at its start point, the
    // second at its end point, a point that is not set leaving its pair without a place.
    // Without rules the race keeps what it has.
    static void TakeChallengeSignPlaces(CRace& race, const ChallengeRules* rules);
    // A race of exactly two cars on a super special stage with a local human: that human's
    // car as `reference`, the other as `faded`. False (both null) otherwise.
    static bool FindSuperSpecialPair(const RaceConstruction::RaceData& data, CXR_BaseVehicle*& reference,
                                     CXR_BaseVehicle*& faded);
    // At the end: the crews (drivers, co-drivers, hands) a player made, in their colours.
    virtual void ColourCrews(RaceConstruction::RaceData& data);

    // The dirt textures of the track's set on each racing car, and its wheels' and rims'
    // materials given the dirt of the track's surface.
    static void AssignDirtTextures(RaceConstruction::RaceData& data);
    // The surface table of a track's "TerranType": 0 gravel (and anything unknown), 1 snow,
    // 2 tarmac.
    static int DirtTableOf(const char* terrainType);
    // The program's mesh priority table decorated with the names of the racing cars, drivers
    // and co-drivers; the race world's "OpaqueDynamicSection" orders by it again.
    static void SetupOpaqueDynamicSection(RaceConstruction::RaceData& data);
    // The crew of that type ("CrewDriver", "CrewCodriver") of each racing participant whose
    // crew is a player's ("999"), painted on its "BaseDriver".
    static void ColourCrew(RaceConstruction::RaceData& data, const ZUN::CObjectId& crewType);
    // The player-made hands ("HandsId" "999") painted on both hands when a racing
    // participant's crew is a player's.
    static void ColourHands(RaceConstruction::RaceData& data);
    // The three colours of the livery on every material of the named object the component
    // knows; false when the object is not there.
    static bool ApplyCustomColours(GCLib::GraphicComponentInterface* component, const char* objectName,
                                   const ResourceManagement::CrewLiveryInfo& livery);

    // The material parameters of the three custom colours, in colour order.
    static constexpr uint32_t kCustomColourParams[3] = {0x35313354u, 0x56313354u, 0x77313354u};

private:
    // Gate i's posts hidden, when both are built.
    void HideGate(int gate);
    // A marker's root moved at the race world's next synchronisation.
    static void PlaceMarker(CRace& race, ZUN::CObject3d* root, const ZUN::GMatrix& transform);
    void ForgetRace();

    std::vector<float> m_gateDistances;
    std::vector<uint32_t> m_gateValues;
    ZUN::GFunctor0C<QEL_SetupStep> m_checkpointCallback{this, &QEL_SetupStep::PlaceCheckpoints};
    ZUN::GFunctor0C<QEL_SetupStep> m_challengeCallback{this, &QEL_SetupStep::PlaceChallengeSigns};
    ResourceManagement::QEL_GraphicResourceManager* m_pGraphics = nullptr;
    // The race holding the callbacks (not owned).
    CAbsRace* m_pRace = nullptr;
};
