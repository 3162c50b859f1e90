// A player axis made of two named actions of the engine's input manager: the positive
// one pushes the value up, the negative one down, full deflection reading about 1.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace ZUN {
class CInputManager;
}

namespace cameralib {

struct CameraContext;

// |x|^e with the sign of x (0 for x = 0 and e > 0, 1 for e = 0).
float SignedPow(float x, float e);

class CXR_Input {
public:
    struct SXR_Params {
        ZUN::TString m_szActionMap;
        ZUN::TString m_szPositiveCmdName;
        ZUN::TString m_szNegativeCmdName;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // Null or empty map names leave the axis unbound; a null command name is no command.
    void Bind(CameraContext& context, const char* actionMapName, const char* positiveName, const char* negativeName);
    void Init(CameraContext& context, const SXR_Params& params);
    // In [-1, 1] (actions of full scale 128); 0 while the context's input is off.
    float ReadValue(CameraContext& context) const;
    // Whether one of the commands names an action the input manager knows.
    bool IsBound() const;

protected:
    ZUN::CInputManager* m_pInputManager = nullptr;
    int m_iActionMap = 0;
    uint64_t m_uiPositiveCommand = 0;
    uint64_t m_uiNegativeCommand = 0;
};

} // namespace cameralib
