// The controls of recording camera moves (play, record, save, next and previous move,
// speed), bound when its camera becomes current; what the controls do is for a recording
// tool to decide, so the player stays stopped.
#pragma once
#include "libs/cameralib/cameras/VcrTrackPlayer.h"
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/ExtendedInput.h"
#include "libs/cameralib/targets/ToogleInput.h"

namespace cameralib {

class CXR_BehavRecorder : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        CXR_ToogleInput::SXR_Params m_oPlayConfig;
        CXR_ToogleInput::SXR_Params m_oRecConfig;
        CXR_ToogleInput::SXR_Params m_oSaveController;
        CXR_ToogleInput::SXR_Params m_oNextTrackConfig;
        CXR_ToogleInput::SXR_Params m_oPrevTrackConfig;
        CXR_ExtendedInput::SXR_Params m_oSpeedConfig;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext&) override {}
    void OnActivate(CameraContext& context) override;
    const VcrTrackPlayer& GetPlayer() const { return m_player; }

private:
    VcrTrackPlayer m_player;
    CXR_ToogleInput m_play;
    CXR_ToogleInput m_record;
    CXR_ToogleInput m_save;
    CXR_ToogleInput m_next;
    CXR_ToogleInput m_previous;
    CXR_ExtendedInput m_speed;
};

} // namespace cameralib
