// A tuning aid for the artists' levels of detail: forces one level on the component's models
// and shows the model turning in front of a reference (a camera), edited live through its
// reflected record.
#pragma once
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace ZUN {
class CObject3d;
}

namespace GCLib {

// What the tuning menus edit ("GraphicComponentInfo").
struct GraphicComponentInfo {
    // Where the model is shown from; null: the model turns where it is.
    const ZUN::GMatrix* m_pReference = nullptr;
    int32_t m_uiForcedLodLevel = 0;
    bool m_bForceLodLevel = false;
    // Where the model is put, worked out each frame.
    ZUN::GMatrix m_mPlacement = ZUN::GMatrix::IDENTITY;
    float m_fDistance = 0.0f;
    ZUN::TString m_szModelName;
    bool m_bActiveBehaviour = false;
    // Degrees about the vertical added each frame.
    float m_bYRotationDeg = 0.0f;
    ZUN_METADATA_DECLARE(GraphicComponentInfo);
};

class LodBehaviourDebug : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0xAAA2C270u;

    uint32_t GetClassId() const override { return kClassId; }
    // Also collects the component's root objects and takes its name.
    bool Initialize(GraphicComponentInterface* owner) override;
    void Update(BehaviourInput* input) override;
    // Writes the placement on every root object.
    void PostUpdate(BehaviourInput* input) override;

    GraphicComponentInfo& GetInfo() { return m_info; }
    const GraphicComponentInfo& GetInfo() const { return m_info; }
    size_t GetRootObjectCount() const { return m_rootObjects.size(); }

private:
    void ApplyForcing();

    GraphicComponentInfo m_info;
    std::vector<ZUN::CObject3d*> m_rootObjects;
    std::vector<GraphicBehaviourInterface*> m_scratch;
};

} // namespace GCLib
