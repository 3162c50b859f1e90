// Gauge needles: the turn about the pivot after the base placement.
#include "libs/widget/racing/Needle.h"

#include "libs/plixplayer/PlacedObj.h"

namespace Widgets::Racing {

Needle::Needle()
{
    // Identity until the first SetValue, so an object that binds earlier gets a plain matrix
    // rather than unset numbers.
    m_oBaseTransform.SetIdentity();
    m_oNeedleTransform.SetIdentity();
}

Needle::Needle(const char* name) : Image(name)
{
    m_oBaseTransform.SetIdentity();
    m_oNeedleTransform.SetIdentity();
}

void Needle::OnAttached()
{
    Image::OnAttached();
    ApplyNeedle();
}

void Needle::SetPivot(float x, float y) { m_vPivot.Set(x, y); }

void Needle::SetOffset(float x, float y)
{
    // Row 3 holds the translation. The needle matrix is not rebuilt here: a new offset shows with
    // the next SetValue, as do a new pivot and new angles.
    m_oBaseTransform(3, 0) = x;
    m_oBaseTransform(3, 1) = y;
}

// With angles of -120 and 120, a fraction of 0.75 gives 60 degrees and 1.1 gives 144, past the end
// mark.
void Needle::SetValue(float fraction)
{
    m_fValue = fraction;
    // Degrees to radians: pi / 180.
    ZUN::GMatrix turn;
    turn.RotationZ(GetAngle() * 0.01745329f);
    turn(3, 0) = m_vPivot.x;
    turn(3, 1) = m_vPivot.y;
    turn(3, 2) = 0.0f;
    // The order matters: the base offset is applied first and so swings round with the needle,
    // while the pivot, set in the turn's translation, stays put.
    ZUN::GMatrix::Multiply(m_oNeedleTransform, m_oBaseTransform, turn);
    ApplyNeedle();
}

void Needle::ApplyNeedle()
{
    if (CXR_ZPlacedObj* o = GetObject()) o->SetMatrix(m_oNeedleTransform);
}

} // namespace Widgets::Racing
