// The ghost cars of a race: each ghost's graphics bound to the race's ghost that replays its
// drive, placed every frame, tinted with its colour, faded in and out by its depth in
// front of the camera, at most five shown at once (and one driver name), and the drawn
// path of one ghost ahead of the player.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomsRegister.h"
#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "game3d/graphic_component/gclib/SlotPool.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Publisher.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture.h"

class CXR_BaseVehicle;
class CXR_GraphicsManager;
class DrawablePhantomSpline;
namespace ZUN {
class CGameWorld;
}
namespace GCLib {
class BehaviourInput;
class BehaviourInputVehicle;
class GraphicComponentInterface;
} // namespace GCLib

namespace GraphicModule {

class PhantomModule : public IGraphicModule {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("GraphicModule::PhantomModule");
    // Kinds under which the race graphics manager updates ghost components.
    static constexpr int kGhostComponentKind = 4;
    static constexpr int kNameComponentKind = 12;
    // Depth of a record that has no ghost yet, and of one whose ghost left.
    static constexpr float kNewDepth = 100000.0f;
    static constexpr float kUnboundDepth = 1e9f;
    // A ghost fading below this (by more than 0.001) is hidden.
    static constexpr float kMinFade = 0.04f;
    // Configured slot counts are kept to this many.
    static constexpr int kMaxSlots = 64;

    struct Config {
        float m_fadeInMinDistance = 15.0f;
        float m_fadeInMaxDistance = 20.0f;
        float m_fadeOutMinDistance = 200.0f;
        float m_fadeOutMaxDistance = 210.0f;
        float m_fSlotReleaseTime = 1.0f;
        int32_t m_SlotPhantomNumber = 5;
        int32_t m_SlotDrivenNameNumber = 1;
        float m_HueShift = 0.0f;
        float m_Reflectivity = 1.0f;
        ZUN::CObjectId m_ExcludedPhanthom;
        float m_SplineEdgeLength = 2.0f;
        float m_SplineYOffset = 0.1f;
        ZUN_METADATA_DECLARE(Config);
    };

    struct Record {
        explicit Record(PhantomEventsObserver* events) : subscription(events) {}
        ParticipantId participant;
        ZUN::CObjectId modelId;
        PhantomObject* entry = nullptr;
        GCLib::BehaviourInputVehicle* vehicleInput = nullptr;
        GCLib::BehaviourInput* nameInput = nullptr;
        bool ownsVehicleInput = false; // made here, so deleted here
        bool ownsNameInput = false;
        float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float shifted[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GCLib::GraphicComponentInterface* vehicle = nullptr;
        GCLib::GraphicComponentInterface* name = nullptr;
        float depth = kNewDepth;
        SubscriberHelper<PhantomEventsObserver> subscription;
    };

    PhantomModule();
    ~PhantomModule() override;
    bool IsReady() const override { return m_pWorld && m_pGraphics; }
    uint64_t GetClassId() const override { return kClassId; }
    // Reads the element over the current settings (members it lacks keep their values; a
    // refused element changes nothing) and sizes both slot pools from it.
    void Configure(const CXR_XmlElement* element) override;
    // Unbound, or without a camera: nothing happens.
    void Update(float time, float frameTime) override;

    void SetWorld(ZUN::CGameWorld* world) { m_pWorld = world; }
    void SetGraphicsManager(CXR_GraphicsManager* graphics) { m_pGraphics = graphics; }
    void SetReferenceVehicle(CXR_BaseVehicle* vehicle) { m_pReferenceVehicle = vehicle; }
    // Takes the spline (owned; the one before is deleted).
    void SetSpline(DrawablePhantomSpline* spline);
    DrawablePhantomSpline* GetSpline() const { return m_pSpline.get(); }
    void AddPhantom(const ParticipantId& participant, const ZUN::CObjectId& modelId,
                    GCLib::GraphicComponentInterface* vehicle, GCLib::GraphicComponentInterface* name);
    void BindPhantom(PhantomObject& entry);
    // Drops the record whose vehicle component it is: its components leave the graphics
    // manager and their inputs.
    void RemovePhantom(const GCLib::GraphicComponentInterface* vehicle);
    // Listens to the race's ghost register (null stops listening).
    void AttachToPhantoms(PhantomsRegister* ghosts);
    void SetSplineVisible(bool visible);
    // The picture the ghost's drawn path is laid with (a reference is kept; null lets the
    // one before go). The render hand-over draws the path's squares with it.
    void SetSplineTexture(ZUN::ITexture* texture) { m_splineTexture = ZUN::TRef<ZUN::ITexture>(texture); }
    ZUN::ITexture* GetSplineTexture() const { return m_splineTexture.Get(); }

    // 0 outside the band, 1 between the fade distances, linear in between.
    float FadeFactor(float depth) const;
    static void ColourFromARGB(uint32_t argb, float hueShift, float colour[4], float shifted[4]);
    const Config& GetConfig() const { return m_config; }
    size_t GetRecordCount() const { return m_records.size(); }
    const Record* FindRecord(const ParticipantId& participant) const;
    const SlotPool& GetGhostPool() const { return m_ghostPool; }
    const SlotPool& GetNamePool() const { return m_namePool; }

private:
    class PhantomObserver : public PhantomsRegisterListener {
    public:
        explicit PhantomObserver(PhantomModule* module) : m_pModule(module) {}
        void OnGhostAdded(PhantomObject* ghost) override
        {
            if (ghost) m_pModule->BindPhantom(*ghost);
        }
        void OnGhostRemoved(const ParticipantId& participant) override { m_pModule->OnRemoved(participant); }
        void OnGhostReplaced(const PhantomReplacement& r) override { m_pModule->OnReplaced(r); }

    private:
        PhantomModule* m_pModule;
    };
    class PhantomModuleEventsObserver : public PhantomEventsObserver {
    public:
        explicit PhantomModuleEventsObserver(PhantomModule* module) : m_pModule(module) {}
        void OnTrailAttached(const ParticipantId& participant) override { m_pModule->OnTrailAttached(participant); }

    private:
        PhantomModule* m_pModule;
    };

    Record* Find(const ParticipantId& participant) const;
    Record* Append();
    void OnRemoved(const ParticipantId& participant);
    void OnReplaced(const PhantomReplacement& replacement);
    void OnTrailAttached(const ParticipantId& participant);
    void UpdateSlot(SlotPool& pool, GCLib::GraphicComponentInterface* key, float depth);
    void UpdateVehicleInput(Record& record);
    void UpdateNameInput(Record& record);
    static void DeleteInputs(Record& record);
    void SizePools();

    std::vector<std::unique_ptr<Record>> m_records;
    SlotPool m_ghostPool;
    SlotPool m_namePool;
    PhantomObserver m_registerObserver{this};
    PhantomModuleEventsObserver m_eventsObserver{this};
    CXR_BaseVehicle* m_pReferenceVehicle = nullptr;
    SubscriberHelper<PhantomsRegisterListener> m_listSubscription{&m_registerObserver};
    ZUN::CGameWorld* m_pWorld = nullptr;
    ParticipantId m_splineParticipant;
    std::unique_ptr<DrawablePhantomSpline> m_pSpline;
    ZUN::TRef<ZUN::ITexture> m_splineTexture;
    CXR_GraphicsManager* m_pGraphics = nullptr;
    bool m_bSplineVisibleApplied = true; // the manager's spline switch as last applied
    bool m_bShowAllApplied = true;       // the manager's path focus as last applied
    Config m_config;
};

} // namespace GraphicModule
