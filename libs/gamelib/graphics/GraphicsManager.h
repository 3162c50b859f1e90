// The race's graphics manager: gives every race vehicle's car body, crew and cockpit their
// behaviour inputs when the race graphics are built, and fills them each frame from the
// vehicle, its physics and its damage before the components update.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/graphics/ClassIdList.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

class CXR_BaseVehicle;
class CXR_XmlElement;
namespace GCLib {
class BehaviourInput;
class BehaviourInputVehicle;
class CockpitBehaviourInput;
class GraphicComponentInterface;
class GraphicComponentVehicle;
} // namespace GCLib
namespace RenderLib {
class RenderTargetInterface;
class SceneEnvSettings;
} // namespace RenderLib

class CXR_GraphicsManager : public RaceConstruction::RaceGraphics {
public:
    static constexpr int kMaxWheels = 4;

    // One physics wheel in one frame.
    struct SWheelFrame {
        ZUN::GVector3 m_vCentre;
        ZUN::GVector3 m_vDir{0.0f, 0.0f, 1.0f};
        ZUN::GVector3 m_vUp{0.0f, 1.0f, 0.0f};
        ZUN::GVector3 m_vContactPosition; // without the bump
        ZUN::GVector3 m_vContactNormal{0.0f, 1.0f, 0.0f};
        float m_fRadius = 0.5f;
        float m_fWidth = 0.0f;
        float m_fSpinSpeed = 0.0f;
        ZUN::GVector3 m_vContactBump; // the contact point with the bump
        float m_fWaterHeight = 0.0f;  // water height at the contact
    };

    // What the fills take from a vehicle's physics in one frame.
    struct SVehicleFrame {
        bool m_bHasPhysics = false;
        // The body's world matrix, its translation the body position minus the rotated
        // centre-of-mass offset.
        ZUN::GMatrix m_mBody = ZUN::GMatrix::IDENTITY;
        float m_fSpeed = 0.0f;
        float m_fSteeringAngle = 0.0f; // maximum steering angle x steering ratio in -1..1
        float m_fMaxSteeringAngle = 0.0f;
        float m_fEngineRpm = 0.0f;
        int32_t m_iGear = 0; // physics gear number minus one (-1 reverse, 0 neutral)
        float m_fHandbrake = 0.0f;
        float m_fBrake = 0.0f;
        float m_fThrottle = 0.0f;
        // The watched value of each wheel (the driver's is wheel 0, the co-driver's wheel 2).
        float m_afWheelValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float m_fLateralVelocity = 0.0f;
        float m_fShiftLight = 0.0f;
        int m_iWheelCount = 0;
        SWheelFrame m_aWheels[kMaxWheels];
    };

    static const ZUN::CObjectId kVehicleKey;
    static const ZUN::CObjectId kDriverKey;
    static const ZUN::CObjectId kCodriverKey;
    static const ZUN::CObjectId kCockpitKey;
    static const ZUN::CObjectId kHandsKey;

    CXR_GraphicsManager() = default;
    CXR_GraphicsManager(const CXR_GraphicsManager&) = delete;
    CXR_GraphicsManager& operator=(const CXR_GraphicsManager&) = delete;
    // Takes every input it made back from its component and deletes it.
    ~CXR_GraphicsManager() override;

    // The world's scene settings whose records the inputs point at; null for none.
    void SetSceneSettings(RenderLib::SceneEnvSettings* settings) { m_pSceneSettings = settings; }
    // The render targets whose rear-view colour target the cockpits' mirrors show; null for
    // none (the mirrors keep their own texture).
    void SetRenderTargets(RenderLib::RenderTargetInterface* targets) { m_pRenderTargets = targets; }

    // Gives the vehicle's car body, crew and cockpit components the inputs they lack (a car
    // placed by the game gets a new body input); the cockpit input takes the vehicle's gauge
    // range from the game file manager when its two ends differ. A cockpit that gets its
    // input here is prepared then, and its mirrors take the rear-view colour target.
    void CreateBehaviourInputs(CXR_BaseVehicle& vehicle);
    // Fills the vehicle's inputs for this frame: the car body, the crew, then the cockpit.
    void FillBehaviourInputs(CXR_BaseVehicle& vehicle, const SVehicleFrame& frame);
    // Reads the frame's values from the vehicle's physics (none without physics).
    static void ReadVehicleFrame(const CXR_BaseVehicle& vehicle, SVehicleFrame* frame);
    // What reads a vehicle's frame for the race-wide modules (ReadVehicleFrame in the race).
    using FrameReader = void (*)(const CXR_BaseVehicle& vehicle, SVehicleFrame* frame);
    // Takes every input it made back from its component and deletes it.
    void DestroyBehaviourInputs();

    // --- Race-wide graphic modules (owned, deleted with the manager)
    // The race's module file.
    static constexpr const char* kModulesFile = "Data/GraphicManager.xml";
    // A new module of the class, appended to the list; null when the list has one of that
    // id already or the registry makes none.
    GraphicModule::IGraphicModule* CreateModule(uint64_t id);
    // Every "Module" child of the file's root: the hash of its "ClassId" finds or creates
    // the module, which reads the element. False, with the file and why in `reason`, when
    // the document does not load (no module is made then).
    bool LoadModules(const char* path, std::string* reason);
    void LoadModules(const CXR_XmlElement* root);
    ClassIdList& GetModules() { return m_modules; }
    const ClassIdList& GetModules() const { return m_modules; }
    // The frame: every module's update in list order.
    void Update(float time, float frameTime);
    // Components the race updates besides the vehicles', with their kind (4 ghost cars,
    // 12 ghost driver names); a component is listed once.
    void AddUpdatedComponent(GCLib::GraphicComponentInterface* component, int kind);
    bool RemoveUpdatedComponent(GCLib::GraphicComponentInterface* component);
    size_t GetUpdatedComponentCount() const { return m_updated.size(); }
    int FindUpdatedComponentKind(const GCLib::GraphicComponentInterface* component) const;
    // Whether the ghost cars may show, and whether the ghost's path line shows; the ghost
    // module reads both each frame.
    void SetPhantomsVisible(bool enabled) { m_bPhantomsVisible = enabled; }
    bool ArePhantomsVisible() const { return m_bPhantomsVisible; }
    void SetPhantomSplineVisible(bool visible) { m_bPhantomSplineVisible = visible; }
    bool IsPhantomSplineVisible() const { return m_bPhantomSplineVisible; }

    // --- The race construction's last step
    GraphicModule::IGraphicModule* FindModule(uint64_t classId) override { return m_modules.Find(classId); }
    bool DeleteModule(uint64_t classId) override;
    // Marks construction complete (the modules need nothing more of it).
    void CompleteConstruction() override { m_bConstructionComplete = true; }
    bool IsConstructionComplete() const { return m_bConstructionComplete; }

private:
    void FillVehicleInput(CXR_BaseVehicle& vehicle, GCLib::BehaviourInputVehicle& input, const SVehicleFrame& frame);
    void FillCrewInput(CXR_BaseVehicle& vehicle, const GCLib::BehaviourInputVehicle* body,
                       GCLib::CockpitBehaviourInput& input, const SVehicleFrame& frame, int wheel);
    void FillCockpitInput(CXR_BaseVehicle& vehicle, GCLib::CockpitBehaviourInput& input, const SVehicleFrame& frame,
                          bool withWipers);
    // Entry i of the body input's wheels for each physics wheel i that has a wheel link.
    static void FillWheels(const GCLib::GraphicComponentVehicle& body, GCLib::BehaviourInputVehicle& input,
                           const SVehicleFrame& frame);
    void Give(GCLib::GraphicComponentInterface* component, GCLib::BehaviourInput* input);

    RenderLib::SceneEnvSettings* m_pSceneSettings = nullptr;
    RenderLib::RenderTargetInterface* m_pRenderTargets = nullptr;
    // Inputs made here and the component each was given to.
    std::vector<std::pair<GCLib::GraphicComponentInterface*, GCLib::BehaviourInput*>> m_inputs;
    ClassIdList m_modules;
    std::vector<std::pair<GCLib::GraphicComponentInterface*, int>> m_updated;
    bool m_bPhantomsVisible = false;
    bool m_bPhantomSplineVisible = true;
    bool m_bConstructionComplete = false;
};
