/*
 * Adjusts float members of the frame's after-effect block by one signed multiplier. OnActivate
 * turns the dotted names of the record into byte offsets through the block's reflection data, and
 * Apply then reaches the members by offset without any name lookup. The offsets stand at the same
 * indices as the parameters, with -1 for a name that did not resolve. The multiplier in use lives
 * in the shared parameter record, which Apply updates from a forced value or from the source.
 */
#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

using CorrectionParams = CXR_AfxCorrectionBehaviour::SXR_Params;
using CorrectionParameter = CXR_AfxCorrectionBehaviour::SXR_Params::Parameter;

ZUN_METADATA_DEFINE(CorrectionParameter, "AfxCorrectionBehaviourParameter")
{
    c.Member("m_szParameterName", &CorrectionParameter::m_szParameterName);
    c.Member("m_fMinMultiplier", &CorrectionParameter::m_fMinMultiplier);
    c.Member("m_fMaxMultiplier", &CorrectionParameter::m_fMaxMultiplier);
    c.Member("m_fMinValue", &CorrectionParameter::m_fMinValue);
    c.Member("m_fMaxValue", &CorrectionParameter::m_fMaxValue);
    c.Member("m_bNoClampMode", &CorrectionParameter::m_bNoClampMode);
}

// multiplierSource is not among the reflected members, so it has to be set by code.
ZUN_METADATA_DEFINE(CorrectionParams, "cameralib::CXR_AfxCorrectionBehaviourSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(AfxCorrectionBehaviourClassId());
    c.Member("m_fCurrNormalizedMultiplier", &CorrectionParams::m_fCurrNormalizedMultiplier);
    c.Member("m_fNormalizedStep", &CorrectionParams::m_fNormalizedStep);
    c.Member("m_aParameters", &CorrectionParams::m_aParameters);
}

const uint64_t* CXR_AfxCorrectionBehaviour::SXR_Params::GetClassId() const { return &AfxCorrectionBehaviourClassId(); }

// Walks the name part by part, one reflected class per level. An offset is relative to its own
// struct, so the offsets add up: a struct at 64 with a float at 12 inside it gives 76.
ptrdiff_t CXR_AfxCorrectionBehaviour::ResolveParameter(const char* name)
{
    if (!name || !*name) return -1;
    const ZUN::Metadata::Class* cls = RenderLib::CXR_AfterEffectsConfig::GetMetaClass();
    ptrdiff_t offset = 0;
    std::string_view rest(name);
    while (cls) {
        const size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        const ZUN::Metadata::Property* p = cls->FindProperty(part);
        // Only members held in place: no pointers, no separately stored elements.
        if (!p || p->bPointer || p->bDynamicArray || !p->pAccessor) return -1;
        offset += p->iOffset;
        const bool nested = p->eType == ZUN::Metadata::kTypeStruct && p->psStruct;
        if (dot == std::string_view::npos) {
            // The name ends here: a real, or nothing usable.
            return !nested && p->eType == ZUN::Metadata::kTypeFloat ? offset : -1;
        }
        if (!nested) return -1;
        cls = p->psStruct;
        rest = rest.substr(dot + 1);
    }
    // Reached only when the block has no reflected class; every other way out is inside the loop.
    return -1;
}

void CXR_AfxCorrectionBehaviour::OnActivate(CameraContext&)
{
    const SXR_Params& p = Params();
    // Resolved once per parameter count: a renamed parameter keeps its old member.
    if (p.m_aParameters.Count() == m_resolved.Count()) return;
    if (!m_resolved.Resize(p.m_aParameters.Count())) {
        // With the list empty the counts differ again, so the next activation retries.
        m_resolved.Clear();
        return;
    }
    for (size_t i = 0; i < m_resolved.Count(); ++i) m_resolved[i] = ResolveParameter(p.m_aParameters[i].m_szParameterName.c_str());
}

// The value is taken as given, without limiting it to -1 .. 1, and reaches the record at the next
// Apply. Nothing in this class ends the forced state.
void CXR_AfxCorrectionBehaviour::ForceMultiplier(float value)
{
    m_fCurrent = value;
    m_bForced = true;
}

void CXR_AfxCorrectionBehaviour::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    if (m_bForced) {
        p.m_fCurrNormalizedMultiplier = m_fCurrent;
    } else if (p.multiplierSource) {
        const float v = p.multiplierSource(*this);
        // The record is written only when the source's value differs from the last one taken, so
        // until then a multiplier set in the record itself stays in use.
        if (!(v == m_fCurrent)) {
            m_fCurrent = v;
            p.m_fCurrNormalizedMultiplier = v;
        }
    }
    const double multiplier = p.m_fCurrNormalizedMultiplier;
    // The parameter list may have changed length since activation, so the loop stops at the
    // shorter of the two.
    const size_t count = m_resolved.Count() < p.m_aParameters.Count() ? m_resolved.Count() : p.m_aParameters.Count();
    for (size_t i = 0; i < count; ++i) {
        if (m_resolved[i] < 0) continue;
        const CorrectionParameter& q = p.m_aParameters[i];
        float* member = reinterpret_cast<float*>(reinterpret_cast<char*>(&context.afx) + m_resolved[i]);
        const double v = *member;
        // An unset value (the values away from the light stand at +infinity until a file sets
        // them) stays unset: corrected, it would come out at the upper limit.
        if (!std::isfinite(v)) continue;
        double m = multiplier;
        double result;
        if (q.m_bNoClampMode) {
            // The sign picks the target and the size says how far to go. From 2 towards a maximum
            // of 10, a multiplier of 0.25 gives 4. The result is not clamped, so a multiplier
            // beyond 1 overshoots the target.
            double target = q.m_fMaxValue;
            if (m < 0.0) {
                target = q.m_fMinValue;
                m = -m;
            }
            result = v + (target - v) * m;
        } else {
            double f = q.m_fMaxMultiplier;
            if (m < 0.0) {
                f = q.m_fMinMultiplier;
                m = -m;
            }
            // The factor runs from 1 at multiplier 0 to the chosen factor at full size: with 1.1
            // and 0.5 it is 1.05, with 0.9 and -1 it is 0.9. The limits below apply even at
            // multiplier 0.
            result = v * ((f - 1.0) * m + 1.0);
            if (result < q.m_fMinValue)
                result = q.m_fMinValue;
            else if (result > q.m_fMaxValue)
                result = q.m_fMaxValue;
        }
        *member = float(result);
    }
}

} // namespace cameralib
