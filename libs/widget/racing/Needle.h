// A gauge needle of the HUD: turns about its pivot between a start and an end angle by a
// fraction (not clamped, so an over-revving engine swings past the end mark). Its base
// transform places the needle on the dial (its translation is the needle's offset) and is
// applied before the turn.
#pragma once
#include "libs/widget/Image.h"
#include "platform/engine/Math.h"

namespace Widgets::Racing {

class Needle : public Image {
public:
    Needle();
    explicit Needle(const char* name);

    // The needle matrix reaches an object that binds.
    void OnAttached() override;

    void SetPivot(float x, float y);
    // The translation of the base transform.
    void SetOffset(float x, float y);
    void SetMinAngle(float degrees) { m_fMinAngle = degrees; }
    void SetMaxAngle(float degrees) { m_fMaxAngle = degrees; }
    void SetValue2(float value) { m_fValue2 = value; }
    // The needle transform = base transform, then the turn about the pivot; reaches the
    // bound object's local matrix.
    void SetValue(float fraction);

    float GetValue() const { return m_fValue; }
    float GetValue2() const { return m_fValue2; }
    float GetMinAngle() const { return m_fMinAngle; }
    float GetMaxAngle() const { return m_fMaxAngle; }
    // Degrees of the last value.
    float GetAngle() const { return m_fMinAngle + (m_fMaxAngle - m_fMinAngle) * m_fValue; }
    const ZUN::GVector2& GetPivot() const { return m_vPivot; }
    const ZUN::GMatrix& GetBaseTransform() const { return m_oBaseTransform; }
    const ZUN::GMatrix& GetNeedleTransform() const { return m_oNeedleTransform; }

    // The gauge controller's names for the same values.
    void SetAngles(float startDegrees, float endDegrees)
    {
        SetMinAngle(startDegrees);
        SetMaxAngle(endDegrees);
    }
    void SetRatio(float ratio) { SetValue(ratio); }
    // The gauge set-up's names: the centre the needle turns about is the pivot, the pivot
    // offset the base transform's translation.
    void SetCentre(float x, float y) { SetPivot(x, y); }
    void SetPivotOffset(float x, float y) { SetOffset(x, y); }
    float GetStartAngle() const { return m_fMinAngle; }
    float GetEndAngle() const { return m_fMaxAngle; }
    float GetRatio() const { return m_fValue; }

private:
    void ApplyNeedle();

    ZUN::GVector2 m_vPivot{0.0f, 0.0f};
    float m_fValue2 = 0.0f;
    float m_fMinAngle = 0.0f;
    float m_fMaxAngle = 0.0f;
    float m_fValue = 0.0f;
    ZUN::GMatrix m_oBaseTransform;
    ZUN::GMatrix m_oNeedleTransform;
};

} // namespace Widgets::Racing
