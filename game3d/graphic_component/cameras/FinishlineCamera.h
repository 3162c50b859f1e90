// A race camera that frames the finish line of the stage: it blends from a first framing to
// a second over a fixed time after it becomes current, then holds the second.
#pragma once
#include "libs/cameralib/core/Camera.h"
#include "libs/genericlib/Metadata.h"

namespace CollisionLib {
class Terrain;
}

class FinishlineCamera : public cameralib::CXR_Camera {
public:
    struct SXR_Params : cameralib::CXR_Camera::SXR_Params {
        // One framing: the eye `m_fDistanceFromTarget` from the finish point, of which
        // `m_fHorizontalOffset` to the side, raised by `m_fVerticalOffset`; the look-at point
        // `m_vIntereset` (side, up, along the road) from the finish point.
        struct State {
            float m_fDistanceFromTarget = 20.0f;
            float m_fHorizontalOffset = 1.0f;
            float m_fVerticalOffset = 1.0f;
            float m_fDegRoll = 0.0f;
            float m_fDegFocal = 60.0f;
            ZUN::GVector3 m_vIntereset{0, 0, 0};
            // Every member moved the share t from this state towards the other.
            State BlendedTowards(const State& to, float t) const;
            ZUN_METADATA_DECLARE(State);
        };

        const uint64_t* GetClassId() const override;
        State m_InitialState;
        State m_FinalState;
        float m_fTransitionDuration = 1.5f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // The view of one framing of the finish point F, the road running along D there.
    struct View {
        ZUN::GVector3 eye;
        ZUN::GVector3 lookAt;
    };
    // A distance shorter than the side offset puts the eye on the finish line.
    static View Frame(const SXR_Params::State& state, const ZUN::GVector3& finish, const ZUN::GVector3& direction);

    static const uint64_t& ClassId(); // "FinishlineCamera"

    // The ground height under (x, z) on the terrain; `fallback` without a terrain, when the
    // terrain's data is lent out, or off its drivable area.
    static float GroundHeightAt(CollisionLib::Terrain* terrain, float x, float z, float fallback);

    // The transition starts again.
    void Activate(cameralib::CameraContext& context) override;
    // Frames the finish line of the race's local human (the first without one); a race
    // without finish lines leaves the view as the camera base writes it.
    void Update(cameralib::CameraContext& context) override;
    float GetElapsed() const { return m_fElapsed; }

private:
    float m_fElapsed = 0.0f;
    // The finish point measured on the ground, kept while the point and terrain stay.
    bool m_bGroundKnown = false;
    float m_fGroundX = 0.0f, m_fGroundZ = 0.0f, m_fGroundY = 0.0f;
    const CollisionLib::Terrain* m_pGroundTerrain = nullptr;
};
