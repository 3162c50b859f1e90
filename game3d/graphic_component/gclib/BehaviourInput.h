// The per-frame record a component hands to its behaviours: where the component is, the two
// time values of the frame, the camera, whether it is hidden and the level of detail asked.
// Vehicle and cockpit inputs extend it; behaviours recognise an input by its class id.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Camera.h"

namespace GCLib {

class BehaviourInput {
public:
    static constexpr uint32_t kClassId = 0x0CF8791Cu;

    BehaviourInput() = default;
    BehaviourInput(const BehaviourInput&) = delete;
    BehaviourInput& operator=(const BehaviourInput&) = delete;
    virtual ~BehaviourInput();
    virtual uint32_t GetClassId() const { return kClassId; }

    // Counted: the input holds the camera while it is its camera.
    void SetCamera(ZUN::CCamera* camera);
    ZUN::CCamera* GetCamera() const { return m_pCamera; }

    ZUN::GMatrix m_mWorld = ZUN::GMatrix::IDENTITY;
    float m_fTime1 = 0.0f;
    float m_fTime2 = 0.0f;
    bool m_bHidden = false;
    bool m_bFlag2 = false;
    // -1: no level asked.
    int32_t m_iLodLevel = -1;

private:
    ZUN::CCamera* m_pCamera = nullptr;
};

// A new input of the class registered under the id, or null.
BehaviourInput* CreateBehaviourInput(uint32_t classId);

} // namespace GCLib
