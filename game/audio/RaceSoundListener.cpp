// The race listener's placement by view and its preset file.
#include "game/audio/RaceSoundListener.h"

#include <cmath>
#include <cstdlib>

#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/SoundManager.h"

namespace {

// Works out where the listener sits, which way it faces and how fast it moves, from the car, the
// camera and a preset. SetInput stores the frame's vectors and runs Compute at once, which picks a
// placement by view mode and fills m_output; Apply then sends that output to the engine. Loading a
// preset does not recompute, so its values show in the output from the next SetInput or Compute.
ZUN::GVector3 Plus(const ZUN::GVector3& a, const ZUN::GVector3& b, float s = 1.0f)
{
    return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s};
}

ZUN::GVector3 Negated(const ZUN::GVector3& a) { return {-a.x, -a.y, -a.z}; }

// A float value; unreadable text keeps the value.
void ReadListenerFloat(const CXR_XmlElement* element, float& value)
{
    const std::string text = SoundXml::Text(element);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // When strtof finds no number it leaves end at the start of the text. It does accept "inf" and
    // "nan", which the finite check turns away, and it ignores trailing text, so "1.5 m" reads as
    // 1.5.
    if (end != text.c_str() && std::isfinite(v)) value = v;
}

} // namespace

bool RaceSoundListener::LoadRaceSoundListenerPreset(const char* path, bool /*insist*/)
{
    m_error.clear();
    ScopedXmlDocument document(path);
    if (!document.IsLoaded() || !document.GetRoot()) {
        m_error = std::string("listener preset: could not open or parse ") + (path ? path : "");
        return false;
    }
    struct FloatKey {
        const char* name;
        float Preset::*member;
    };
    // Each row ties an element name to the preset member it fills. A new float in Preset needs a
    // row here, or its element is skipped like an unknown one.
    static const FloatKey kFloats[] = {
        {"MoveUpDown_ViewInside", &Preset::MoveUpDown_ViewInside},
        {"MoveFrontRear_ViewInside", &Preset::MoveFrontRear_ViewInside},
        {"MoveUpDown_ViewOutside", &Preset::MoveUpDown_ViewOutside},
        {"MoveFrontRear_ViewOutside", &Preset::MoveFrontRear_ViewOutside},
        {"MoveUpDown_ViewOutsideFar", &Preset::MoveUpDown_ViewOutsideFar},
        {"MoveFrontRear_ViewOutsideFar", &Preset::MoveFrontRear_ViewOutsideFar},
        {"MoveFrontRear_isLookingBack", &Preset::MoveFrontRear_isLookingBack},
    };
    for (CXR_XmlElement* child : SoundXml::ElementChildren(document.GetRoot())) {
        if (SoundXml::NameIs(child, "UseRealListenerTV")) {
            SoundXml::ReadFlag(child, m_preset.UseRealListenerTV);
            continue;
        }
        if (SoundXml::NameIs(child, "UseRealListenerVehicle")) {
            SoundXml::ReadFlag(child, m_preset.UseRealListenerVehicle);
            continue;
        }
        for (const FloatKey& key : kFloats)
            if (SoundXml::NameIs(child, key.name)) ReadListenerFloat(child, m_preset.*key.member);
    }
    return true;
}

void RaceSoundListener::SetInput(const Input& input)
{
    m_input = input;
    Compute();
}

void RaceSoundListener::UseCamera()
{
    m_output.position = m_input.cameraPosition;
    m_output.front = m_input.cameraFront;
    m_output.top = m_input.cameraUp;
    // The ears sit at the camera, but the velocity is the car's; the camera's own velocity is used
    // only in the TV views.
    m_output.velocity = m_input.carVelocity;
}

// Moves the ears from the car along its up axis, then along its front axis, where a negative
// frontRear lies behind. With the outside defaults 1.5 and -2.5, a car at the origin facing (0, 0,
// -1) puts them at (0, 1.5, 2.5).
void RaceSoundListener::BehindOrInside(float upDown, float frontRear, float lookingBackFrontRear)
{
    const ZUN::GVector3 base = Plus(m_input.carPosition, m_input.carUp, upDown);
    if (!m_input.lookingBack) {
        m_output.front = m_input.carFront;
        m_output.position = Plus(base, m_input.carFront, frontRear);
    } else {
        m_output.front = Negated(m_input.carFront);
        // Looking back flips the side as well as the facing: -2.5 and -4.0 add up to -6.5, and the
        // minus sign places the ears 6.5 units ahead of the car, facing its rear.
        m_output.position = Plus(base, m_input.carFront, -(frontRear + lookingBackFrontRear));
    }
    m_output.top = m_input.carUp;
    m_output.velocity = m_input.carVelocity;
}

void RaceSoundListener::Compute()
{
    const Preset& p = m_preset;
    switch (m_input.viewMode) {
    case 1:
    case 2: {
        if (p.UseRealListenerVehicle) return UseCamera();
        const bool far = m_input.viewMode == 2;
        BehindOrInside(far ? p.MoveUpDown_ViewOutsideFar : p.MoveUpDown_ViewOutside,
                       far ? p.MoveFrontRear_ViewOutsideFar : p.MoveFrontRear_ViewOutside,
                       p.MoveFrontRear_isLookingBack);
        return;
    }
    case 3:
    case 10:
        if (p.UseRealListenerVehicle) return UseCamera();
        // Inside, looking back turns the ears round on the spot.
        BehindOrInside(p.MoveUpDown_ViewInside, p.MoveFrontRear_ViewInside, 0.0f);
        return;
    case 5:
    case 7:
    case 8:
    case 9: {
        if (p.UseRealListenerTV) {
            m_output.position = m_input.cameraPosition;
            m_output.velocity = m_input.cameraVelocity;
        } else {
            // The velocity here is the camera's relative to the car's, so a camera keeping pace
            // with the car gives zero.
            m_output.velocity = Plus(m_input.cameraVelocity, m_input.carVelocity, -1.0f);
            const ZUN::GVector3 r = Plus(m_input.cameraPosition, m_input.carPosition, -1.0f);
            const float d = r.Length();
            // The ears move out towards the camera with its distance, from 1 unit at the car
            // to 100 units when the camera is 200 or more away.
            const float e = d < 1.0f ? 1.0f : d > 200.0f ? 100.0f : (d - 1.0f) / 199.0f * 99.0f + 1.0f;
            // A camera 100 units away gives e = 50.25, so the ears lie about halfway along r.
            // Dividing by d gives r the length e; a distance of 0 has no direction and would
            // divide by zero, so the car's position is used.
            m_output.position = d > 0.0f ? Plus(m_input.carPosition, r, e / d) : m_input.carPosition;
        }
        m_output.front = m_input.cameraFront;
        m_output.top = m_input.cameraUp;
        return;
    }
    // View modes without a case, such as 4, 6 and the initial -1, use a fixed spot half a unit
    // above the car, whatever the preset says.
    default:
        m_output.position = Plus(m_input.carPosition, m_input.carUp, 0.5f);
        m_output.front = m_input.carFront;
        m_output.top = m_input.carUp;
        m_output.velocity = m_input.carVelocity;
        return;
    }
}

void RaceSoundListener::Apply() const
{
    ZUN::CSoundListener* listener = CXR_AudioManager::GetListener();
    if (!listener) return;
    listener->SetPosition(m_output.position.x, m_output.position.y, m_output.position.z);
    listener->SetFront(m_output.front.x, m_output.front.y, m_output.front.z);
    listener->SetTop(m_output.top.x, m_output.top.y, m_output.top.z);
    listener->SetVelocity(m_output.velocity.x, m_output.velocity.y, m_output.velocity.z);
}
