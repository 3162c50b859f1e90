// The arithmetic both key-framed functions share: a curve over a unit parameter through key
// frames, cubic Hermite in value and in time, and the automatic tangents of its keys.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/cameralib/targets/MathFunctions.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace cameralib {

// How a key's tangents are found: kept as read, Catmull-like with a tension, or smoothed.
enum EKeyTangentKind : int32_t {
    eTangentFree = 0,
    eTangentCardinal = 1,
    eTangentSmooth = 2,
};

const ZUN::Metadata::XmlEnum* GetXmlEnum(EKeyTangentKind);

template <typename Key, typename V>
struct KeyFramedCurve {
    // The value at t, held at the first and last keys beyond them; zero without keys.
    static V Evaluate(const ZUN::CGrowableArray<Key>& keys, float t, const V& zero)
    {
        const size_t n = keys.Count();
        if (n == 0) return zero;
        if (n == 1 || t <= keys[0].m_fUnitParameter) return keys[0].m_Value;
        if (t >= keys[n - 1].m_fUnitParameter) return keys[n - 1].m_Value;
        size_t i = 0;
        while (i + 2 < n && !(t <= keys[i + 1].m_fUnitParameter)) ++i;
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        const float s = TimeToParameter(t, a.m_fUnitParameter, a.m_RightTangentLength, b.m_fUnitParameter,
                                        b.m_LeftTangentLength);
        const float s2 = s * s, s3 = s2 * s, r = 2.0f * s3 - 3.0f * s2;
        return a.m_Value * (r + 1.0f) + a.m_RightTangent * (s3 - 2.0f * s2 + s) - b.m_Value * r +
               b.m_LeftTangent * (s3 - s2);
    }

    static V ComputeTangent(const ZUN::CGrowableArray<Key>& keys, size_t at, const V& zero)
    {
        const size_t n = keys.Count();
        if (n <= 1 || at >= n) return zero;
        const Key& k = keys[at];
        const size_t last = n - 1;
        auto slope = [&](size_t from, size_t to, float scale) -> V {
            const float dt = keys[to].m_fUnitParameter - keys[from].m_fUnitParameter;
            if (!(dt >= 1e-8f)) return zero;
            return (keys[to].m_Value - keys[from].m_Value) * (scale / dt);
        };
        switch (k.m_TangentKind) {
        case eTangentCardinal: {
            const float b = 1.0f - k.m_fTension;
            if (at == 0) return slope(0, 1, b);
            if (at == last) return slope(last - 1, last, b);
            return slope(at - 1, at + 1, b);
        }
        case eTangentSmooth: {
            if (at == 0) return slope(0, 1, 1.0f);
            if (at == last) return slope(last - 1, last, 1.0f);
            const float before = k.m_fUnitParameter - keys[at - 1].m_fUnitParameter;
            const float after = keys[at + 1].m_fUnitParameter - k.m_fUnitParameter;
            if (!(before >= 1e-8f) || !(after >= 1e-8f)) return zero;
            return slope(at - 1, at, 0.5f) + slope(at, at + 1, 0.5f);
        }
        default:
            return zero;
        }
    }

    static void RecomputeTangents(ZUN::CGrowableArray<Key>& keys, const V& zero)
    {
        for (size_t i = 0; i < keys.Count(); ++i)
            if (keys[i].m_TangentKind != eTangentFree)
                keys[i].m_LeftTangent = keys[i].m_RightTangent = ComputeTangent(keys, i, zero);
    }
};

} // namespace cameralib
