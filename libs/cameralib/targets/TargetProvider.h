// Says which frame of the followed object a camera follows; created from a parameter
// record of the camera.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace cameralib {

struct CameraContext;

class CXR_TargetProvider {
public:
    struct SXR_Params {
        virtual const uint64_t* GetClassId() const;
        virtual ~SXR_Params() = default;
        uint64_t GetClassIdValue() const { return *GetClassId(); }
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    virtual ~CXR_TargetProvider() = default;
    virtual void Init(const SXR_Params* params) { m_pParams = params; }
    // Called before its camera updates, every frame the camera is current.
    virtual void Update(CameraContext&) {}
    const SXR_Params* GetParams() const { return m_pParams; }
    // The frame the camera follows, as of the provider's last update.
    const ZUN::GMatrix& GetMatrix() const { return m_matrix; }

protected:
    ZUN::GMatrix m_matrix = ZUN::GMatrix::IDENTITY;

private:
    const SXR_Params* m_pParams = nullptr;
};

} // namespace cameralib
