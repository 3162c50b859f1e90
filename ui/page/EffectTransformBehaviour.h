// A widget behaviour that follows a queried value: between its lower and upper bound the
// value gives a factor t from 0 to 1 (shaped by the linearity exponent), which sets the
// widget's offset, a transform widget's turn and a colour between two colours.
#pragma once
#include <cstdint>

#include "libs/genericlib/MetadataObjectList.h"
#include "platform/engine/Math.h"
#include "ui/page/Query.h"
#include "ui/page/WidgetBehaviour.h"

namespace UI {

class EffectTransformBehaviour : public WidgetBehaviour {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    // Nothing while detached; the value is read in the program's global named objects.
    void Update(float dt) override;

    // The factor of a value: (value - min) / (max - min) clamped to [0, 1], raised to the
    // linearity. Equal bounds give 0 below them and 1 at or above.
    static float Factor(float value, float minValue, float maxValue, float linearity);
    // Each channel first + (second - first) x k / 65536 with k the whole part of t x 65536.
    static ZUN::GColor Blend(const ZUN::GColor& first, const ZUN::GColor& second, float t);
    // The last factor computed.
    float GetFactor() const { return m_fFactor; }

    ZUN::GVector3 MaxOffset{0.0f, 0.0f, 0.0f};
    float MaxRotation = 0.0f;
    ZUN::GColor FirstColor = ZUN::GColor::FromARGB(0xFFFFFFFFu);
    ZUN::GColor SecondColor = ZUN::GColor::FromARGB(0xFFFFFFFFu);
    Query QueryObject;
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    float Linearity = 1.0f;

    ZUN_METADATA_DECLARE(EffectTransformBehaviour);

private:
    float m_fFactor = 0.0f;
    MetadataObjectList m_results;
};

} // namespace UI
