/*
 * Turns one queried number into a position, a turn and a colour on the attached widget. Each
 * Update reads the value afresh, passes it through Factor and applies the result, so nothing
 * accumulates and the elapsed time is not used. Factor keeps its result within 0 to 1, which Blend
 * relies on.
 */
#include "ui/page/EffectTransformBehaviour.h"

#include <cmath>

#include "libs/genericlib/MetadataRegistryContext.h"
#include "ui/page/TransformWidget.h"

ZUN_METADATA_DEFINE(UI::EffectTransformBehaviour, "EffectTransformBehaviour")
{
    c.Parent<UI::WidgetBehaviour>().StructId(UI::EffectTransformBehaviour::ClassId());
    c.Member("MaxOffset", &UI::EffectTransformBehaviour::MaxOffset);
    c.Member("MaxRotation", &UI::EffectTransformBehaviour::MaxRotation);
    c.Member("FirstColor", &UI::EffectTransformBehaviour::FirstColor);
    c.Member("SecondColor", &UI::EffectTransformBehaviour::SecondColor);
    c.Member("Query", &UI::EffectTransformBehaviour::QueryObject);
    c.Member("MinValue", &UI::EffectTransformBehaviour::MinValue);
    c.Member("MaxValue", &UI::EffectTransformBehaviour::MaxValue);
    c.Member("Linearity", &UI::EffectTransformBehaviour::Linearity);
}

namespace UI {

uint64_t EffectTransformBehaviour::ClassId()
{
    static const uint64_t id = ZUN::Hash64("EffectTransformBehaviour");
    return id;
}

float EffectTransformBehaviour::Factor(float value, float minValue, float maxValue, float linearity)
{
    float t;
    // Equal bounds would divide by zero: the value is then either below them or past them.
    if (maxValue == minValue) t = value < minValue ? 0.0f : 1.0f;
    else t = (value - minValue) / (maxValue - minValue);
    if (!(t > 0.0f)) t = 0.0f; // also a value that is not a number
    if (t > 1.0f) t = 1.0f;
    const float shaped = std::pow(t, linearity);
    // A negative linearity can make the power infinite, as 0 raised to -1 does; such a result
    // becomes 0, or 1 when t had reached 1. Finite results above 1 are clamped.
    return std::isfinite(shaped) ? std::fmin(std::fmax(shaped, 0.0f), 1.0f) : (t >= 1.0f ? 1.0f : 0.0f);
}

ZUN::GColor EffectTransformBehaviour::Blend(const ZUN::GColor& first, const ZUN::GColor& second, float t)
{
    // For t from 0 to 1, k runs from 0 to 65536, so t = 1 gives exactly the second colour and the
    // product below fits in 32 bits. Halfway from 0 to 255 is 255 x 32768 / 65536 = 127, the
    // fraction being dropped.
    const int32_t k = int32_t(t * 65536.0f);
    auto channel = [k](uint8_t a, uint8_t b) {
        return uint8_t((int32_t(a) + (int32_t(b) - int32_t(a)) * k / 65536) & 0xFF);
    };
    ZUN::GColor c;
    c.r = channel(first.r, second.r);
    c.g = channel(first.g, second.g);
    c.b = channel(first.b, second.b);
    c.a = channel(first.a, second.a);
    return c;
}

void EffectTransformBehaviour::Update(float)
{
    Widget* widget = GetWidget();
    if (!widget) return;
    // Stays 0 when there is no query, it fails or it finds nothing; the effect is then applied for
    // the value 0, not skipped.
    float value = 0.0f;
    if (!QueryObject.IsEmpty() && QueryObject.Evaluate(m_results, GetGlobalMetadataRegistry()) && !m_results.Empty())
        value = Query::ResultFloat(m_results, 0);
    const float t = Factor(value, MinValue, MaxValue, Linearity);
    m_fFactor = t;
    // Replaces the widget's position instead of adding to it, so a position written in the
    // document does not survive an update.
    widget->Position = MaxOffset * t;
    if (auto* turning = dynamic_cast<TransformWidget*>(widget)) turning->Z_Angle = MaxRotation * t;
    widget->Color = Blend(FirstColor, SecondColor, t);
}

} // namespace UI
