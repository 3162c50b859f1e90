// A player button read from one named action: it fires once per press, when the action
// reaches its threshold.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace ZUN {
class CInputManager;
}

namespace cameralib {

struct CameraContext;

class CXR_ToogleInput {
public:
    struct SXR_Params {
        SXR_Params() = default;
        ~SXR_Params();
        SXR_Params(const SXR_Params& other);
        SXR_Params& operator=(const SXR_Params& other);

        // Both texts are owned (engine allocator); camera files fill them.
        char* m_szActionMap = nullptr;
        char* m_szCommandName = nullptr;
        // Fraction of full deflection at which the button counts as pressed.
        float m_fThereshold = 0.5f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Bind(CameraContext& context, const char* actionMapName, const char* commandName, float threshold);
    void Init(CameraContext& context, const SXR_Params& params);
    // True in the frame the action reaches the threshold after being below it.
    bool IsTriggered(CameraContext& context);

private:
    ZUN::CInputManager* m_pInputManager = nullptr;
    int m_iActionMap = 0;
    int m_iThreshold = 0;
    uint64_t m_uiCommand = 0;
    bool m_bPressed = false;
};

} // namespace cameralib
