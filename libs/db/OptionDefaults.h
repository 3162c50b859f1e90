// The defaults of the player's options ("DB_Options.xml"): HUD and video settings, volumes
// and co-driver timing, the default game style, the steering-wheel response, and the range
// of the brake-assistance setting. Fields carry the file's keys. A record starts from the
// options' own built-in values, so a missing or partial file keeps them.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

struct OptionDefaults {
    struct Video {
        bool RallyInfo = true;
        int32_t DirectionalAssistance = 0;
        bool StageTime = false;
        bool SplitTimesBar = false;
        bool OpponentsGaps = false;
        bool DamagesIndicator = false;
        bool Gauge = false;
        bool SpeedUnitKMH = false;
        int32_t TrackMapAlpha = 100;
        bool Semaphore = true;
        bool YourGap = true;
        bool RewindEffectBar = true;
        float GammaCorrection = 0.0f;
    };
    struct Audio {
        int32_t MenuSfxVolume = 5;
        int32_t RaceSfxVolume = 5;
        int32_t MusicVolume = 5;
        int32_t CodriverVolume = 5;
        // The name of a timing ("VERY DELAYED" ... "IN GREAT ADVANCE").
        ZUN::TString CodriverTiming{"VERY DELAYED"};
    };
    struct Wheel {
        int32_t AccelDeadzone = 50;
        int32_t AccelLinearity = 50;
        int32_t BrakeDeadzone = 50;
        int32_t BrakeLinearity = 50;
        int32_t SteeringDeadzone = 50;
        int32_t SteeringLinearity = 50;
    };
    struct BrakeAssistanceProperties {
        int32_t MinValue = 0;
        int32_t MaxValue = 0;
        int32_t StepValue = 0;
    };

    Video m_Video;
    Audio m_Audio;
    // The style new race options start from; the empty id until read.
    ZUN::CObjectId m_oGameStyle;
    Wheel m_Wheel;
    BrakeAssistanceProperties m_BrakeAssistance;

    // Reads the children of the document's root: "Defaults" and
    // "BrakeAssistanceProperties"; anything else, or a value not given, changes nothing.
    void Read(const CXR_XmlElement* root);
};

} // namespace DB
