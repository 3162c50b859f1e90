// The fixed-size values the render settings keep for post-effect and shader parameters:
// runs of floats, integers or bytes copied and compared element by element. Floats compare
// exactly as numbers: 0 equals -0, and a value holding a NaN equals nothing, itself included.
#pragma once
#include <cstddef>
#include <cstdint>

namespace RenderLib {

template <typename T, size_t N>
struct ParamValue {
    static constexpr size_t kCount = N;
    T v[N] = {};

    // First to last.
    void CopyFrom(const ParamValue& source)
    {
        for (size_t i = 0; i < N; ++i) v[i] = source.v[i];
    }
    // Stops at the first difference.
    bool Equals(const ParamValue& other) const
    {
        for (size_t i = 0; i < N; ++i)
            if (!(v[i] == other.v[i])) return false;
        return true;
    }
    bool operator==(const ParamValue& other) const { return Equals(other); }
};

using FloatPair = ParamValue<float, 2>;
using FloatQuad = ParamValue<float, 4>;
using FloatOctet = ParamValue<float, 8>;
using FloatBlock = ParamValue<float, 16>;
using IntQuad = ParamValue<int32_t, 4>;
using ByteQuad = ParamValue<uint8_t, 4>;

// Whether the object is one of the array's elements (searched from the first).
template <typename Array, typename T>
bool ContainsObject(const Array& objects, const T* object)
{
    for (const auto* o : objects)
        if (o == object) return true;
    return false;
}

} // namespace RenderLib
