// Reading "DB_Options.xml".
#include "libs/db/OptionDefaults.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

namespace {

// The chain of || tries one reader after another and stops at the first that returns true, so the
// order of the keys does not affect the result. An element that matches none of them is passed
// over, and fields not mentioned keep what they held. If a key comes twice, the later readable
// value stands.
void ReadVideo(OptionDefaults::Video& v, const CXR_XmlElement* section)
{
    ForEachChildElement(section, [&](const CXR_XmlElement* c) {
        XmlReadBoolIfNamed(&v.RallyInfo, c, u"RallyInfo") ||
            XmlReadIntIfNamed(&v.DirectionalAssistance, c, u"DirectionalAssistance") ||
            XmlReadBoolIfNamed(&v.StageTime, c, u"StageTime") ||
            XmlReadBoolIfNamed(&v.SplitTimesBar, c, u"SplitTimesBar") ||
            XmlReadBoolIfNamed(&v.OpponentsGaps, c, u"OpponentsGaps") ||
            XmlReadBoolIfNamed(&v.DamagesIndicator, c, u"DamagesIndicator") ||
            XmlReadBoolIfNamed(&v.Gauge, c, u"Gauge") || XmlReadBoolIfNamed(&v.SpeedUnitKMH, c, u"SpeedUnitKMH") ||
            XmlReadIntIfNamed(&v.TrackMapAlpha, c, u"TrackMapAlpha") ||
            XmlReadBoolIfNamed(&v.Semaphore, c, u"Semaphore") || XmlReadBoolIfNamed(&v.YourGap, c, u"YourGap") ||
            XmlReadBoolIfNamed(&v.RewindEffectBar, c, u"RewindEffectBar") ||
            XmlReadFloatIfNamed(&v.GammaCorrection, c, u"GammaCorrection");
    });
}

// Works like ReadVideo on the sound settings. The co-driver timing is stored as the name given in
// the file and is not matched against the known timings here.
void ReadAudio(OptionDefaults::Audio& a, const CXR_XmlElement* section)
{
    ForEachChildElement(section, [&](const CXR_XmlElement* c) {
        XmlReadIntIfNamed(&a.MenuSfxVolume, c, u"MenuSfxVolume") ||
            XmlReadIntIfNamed(&a.RaceSfxVolume, c, u"RaceSfxVolume") ||
            XmlReadIntIfNamed(&a.MusicVolume, c, u"MusicVolume") ||
            XmlReadIntIfNamed(&a.CodriverVolume, c, u"CodriverVolume") ||
            XmlReadStringIfNamed(&a.CodriverTiming, c, u"CodriverTiming");
    });
}

// Each axis has its own pair of values, so a section that gives only the steering keys leaves the
// accelerator and brake values alone.
void ReadWheel(OptionDefaults::Wheel& w, const CXR_XmlElement* section)
{
    ForEachChildElement(section, [&](const CXR_XmlElement* c) {
        XmlReadIntIfNamed(&w.AccelDeadzone, c, u"AccelDeadzone") ||
            XmlReadIntIfNamed(&w.AccelLinearity, c, u"AccelLinearity") ||
            XmlReadIntIfNamed(&w.BrakeDeadzone, c, u"BrakeDeadzone") ||
            XmlReadIntIfNamed(&w.BrakeLinearity, c, u"BrakeLinearity") ||
            XmlReadIntIfNamed(&w.SteeringDeadzone, c, u"SteeringDeadzone") ||
            XmlReadIntIfNamed(&w.SteeringLinearity, c, u"SteeringLinearity");
    });
}

} // namespace

// Nothing is reset first: the document is laid over the current values, and a second call is laid
// over the first.
void OptionDefaults::Read(const CXR_XmlElement* root)
{
    ForEachChildElement(root, [&](const CXR_XmlElement* child) {
        if (XmlIsNamed(child, u"Defaults")) {
            ForEachChildElement(child, [&](const CXR_XmlElement* part) {
                // The three groups are told apart by name; any other part goes to the game-style
                // reader, which checks the name itself.
                if (XmlIsNamed(part, u"Video"))
                    ReadVideo(m_Video, part);
                else if (XmlIsNamed(part, u"Audio"))
                    ReadAudio(m_Audio, part);
                else if (XmlIsNamed(part, u"Wheel"))
                    ReadWheel(m_Wheel, part);
                else
                    XmlReadIdIfNamed(&m_oGameStyle, part, u"GameStyle");
            });
        } else if (XmlIsNamed(child, u"BrakeAssistanceProperties")) {
            // The three values are read independently, so a section with only "MaxValue" leaves
            // the minimum and the step as they were.
            ForEachChildElement(child, [&](const CXR_XmlElement* c) {
                XmlReadIntIfNamed(&m_BrakeAssistance.MinValue, c, u"MinValue") ||
                    XmlReadIntIfNamed(&m_BrakeAssistance.MaxValue, c, u"MaxValue") ||
                    XmlReadIntIfNamed(&m_BrakeAssistance.StepValue, c, u"StepValue");
            });
        }
    });
}

} // namespace DB
