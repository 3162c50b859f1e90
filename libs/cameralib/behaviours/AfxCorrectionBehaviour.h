// Moves chosen real members of the frame's after-effect block, named by dotted paths
// ("CLUT.Exposure"), by one signed multiplier in -1 .. 1: each member either scaled between
// a low and a high factor and kept within limits, or moved towards a low or a high value.
// The free camera sets the multiplier by the behaviour's name.
#pragma once
#include <cstddef>

#include "libs/cameralib/core/Behaviour.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

namespace cameralib {

class CXR_AfxCorrectionBehaviour : public CXR_Behaviour {
public:
    // What the multiplier follows when nothing forces it; null follows nothing.
    using MultiplierSource = float (*)(const CXR_AfxCorrectionBehaviour& behaviour);

    struct SXR_Params : CXR_Behaviour::SXR_Params {
        struct Parameter {
            ZUN_METADATA_DECLARE(Parameter);
            // A reflected member of the block, then the member names inside it, "."-separated.
            ZUN::TString m_szParameterName;
            float m_fMinMultiplier = 0.9f;
            float m_fMaxMultiplier = 1.1f;
            float m_fMinValue = -999999.0f;
            float m_fMaxValue = 999999.0f;
            // Move towards the limits instead of scaling within them.
            bool m_bNoClampMode = false;
        };

        ZUN_METADATA_DECLARE(SXR_Params);
        const uint64_t* GetClassId() const override;
        ZUN::CGrowableArray<Parameter> m_aParameters;
        // The step callers change the multiplier by; not read here.
        float m_fNormalizedStep = 0.05f;
        // The multiplier in use; written every frame, so it lives on across deactivation.
        mutable float m_fCurrNormalizedMultiplier = 0.0f;
        MultiplierSource multiplierSource = nullptr;
    };

    // The member of a block that a dotted name reaches, as an offset into the block; -1 for
    // a name that does not resolve, ends on a nested record or reaches no real.
    static ptrdiff_t ResolveParameter(const char* name);

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    // Takes the multiplier from now on, whatever the source says.
    void ForceMultiplier(float value);

    size_t GetResolvedCount() const { return m_resolved.Count(); }
    ptrdiff_t GetResolved(size_t index) const { return m_resolved[index]; }
    bool IsForced() const { return m_bForced; }
    // The multiplier last applied or forced.
    float GetMultiplier() const { return m_fCurrent; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    bool m_bForced = false;
    ZUN::CGrowableArray<ptrdiff_t> m_resolved;
    float m_fCurrent = 0.0f;
};

} // namespace cameralib
