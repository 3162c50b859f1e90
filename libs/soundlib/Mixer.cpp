// The mixer's category table.
#include "libs/soundlib/Mixer.h"

#include "platform/engine/Log.h"

namespace {

// The pointer to member lets the three setters share one range check and one lock test. A locked
// or unknown category is left unchanged.
void SetFactor(CXR_Mixer& mixer, int category, float value, float CXR_MixerCategory::*factor)
{
    ZUN_CHECK(value >= 0.0f && value <= 1.0f, "CXR_Mixer::SetMasterVolume", "out of range");
    CXR_MixerCategory* c = mixer.GetCategory(category);
    if (c && !c->locked) c->*factor = value;
}

} // namespace

void CXR_Mixer::SetMasterVolume(int category, float value)
{
    SetFactor(*this, category, value, &CXR_MixerCategory::masterVolume);
}

void CXR_Mixer::SetMasterVolumeRef(int category, float value)
{
    SetFactor(*this, category, value, &CXR_MixerCategory::masterVolumeRef);
}

void CXR_Mixer::SetMasterVolumeAttenuator(int category, float value)
{
    SetFactor(*this, category, value, &CXR_MixerCategory::masterVolumeAttenuator);
}

CXR_MixerCategory* CXR_Mixer::GetCategory(int category)
{
    // This range test guards the array for the whole class: the setters, the volume and the
    // enabled query all go through GetCategory.
    return category >= 0 && category < kCategoryCount ? &categories[category] : nullptr;
}

const CXR_MixerCategory* CXR_Mixer::GetCategory(int category) const
{
    return category >= 0 && category < kCategoryCount ? &categories[category] : nullptr;
}

float CXR_Mixer::GetCategoryVolume(int category) const
{
    const CXR_MixerCategory* c = GetCategory(category);
    if (!c) return 1.0f;
    // With attenuator 0.5, master 0.8 and reference 0.5 the result is 0.2. A single factor of 0
    // silences the category, whatever the others hold. The product is formed in double and rounded
    // to float once.
    return float(double(c->masterVolumeAttenuator) * double(c->masterVolume) * double(c->masterVolumeRef));
}

bool CXR_Mixer::IsEnabled(int category) const
{
    const CXR_MixerCategory* c = GetCategory(category);
    // Category 10 or -1 has no record and counts as enabled.
    return !c || c->enabled;
}
