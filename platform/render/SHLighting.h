// The engine's spherical-harmonic light probe: up to three bands of RGB coefficients.
// Stored in archives as a u32 order (0 to 3) followed by order × order RGB triples of f32.
#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/LittleEndian.h"
#include "platform/engine/Math.h"
#include "platform/render/SHFunction.h"

namespace ZUN {

struct SHLightProbe {
    static constexpr uint32_t kMaxOrder = 3;

    uint32_t order = 0;
    GVector3 coefficients[kMaxOrder * kMaxOrder];

    uint32_t GetCoefficientCount() const { return order * order; }
    // Moves the probe towards another by t (0 keeps it, 1 gives the other); the order
    // becomes the larger of the two, the missing bands counting as zero.
    void Lerp(const SHLightProbe& other, float t)
    {
        const uint32_t a = order <= kMaxOrder ? order : kMaxOrder;
        const uint32_t b = other.order <= kMaxOrder ? other.order : kMaxOrder;
        const uint32_t n = a > b ? a : b;
        for (uint32_t i = 0; i < n * n; ++i) {
            const GVector3 from = i < a * a ? coefficients[i] : GVector3{};
            const GVector3 to = i < b * b ? other.coefficients[i] : GVector3{};
            coefficients[i] = GVector3{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                                       from.z + (to.z - from.z) * t};
        }
        order = n;
    }
    // The probe of lighting kept as spherical functions: one function lights all three
    // channels alike, three light red, green and blue. Each is turned by the matrix and
    // scaled by the intensity; the order is the largest of theirs. Any other count leaves
    // the probe empty.
    void Assign(const SHFunction* functions, uint32_t count, float intensity, const GMatrix& matrix)
    {
        order = 0;
        for (GVector3& c : coefficients) c = GVector3{};
        if (!functions || (count != 1 && count != 3)) return;
        for (uint32_t channel = 0; channel < 3; ++channel) {
            const SHFunction turned = functions[count == 1 ? 0 : channel].Rotated(matrix);
            if (turned.order > order) order = turned.order;
            for (uint32_t i = 0; i < turned.GetCoefficientCount(); ++i) {
                float& slot = channel == 0 ? coefficients[i].x : (channel == 1 ? coefficients[i].y : coefficients[i].z);
                slot = turned.coefficients[i] * intensity;
            }
        }
    }
    // False with a reason when the record is cut short or names an order above 3.
    bool Read(ByteReader& r, std::string* error)
    {
        order = r.ReadU32();
        if (!r.Ok()) return Failed(error, "light probe truncated");
        if (order > kMaxOrder) return Failed(error, "light probe of an order above 3");
        bool inRange = true;
        for (uint32_t i = 0; i < order * order; ++i) {
            coefficients[i].x = r.ReadFloat();
            coefficients[i].y = r.ReadFloat();
            coefficients[i].z = r.ReadFloat();
            for (float v : {coefficients[i].x, coefficients[i].y, coefficients[i].z}) inRange = inRange && InRange(v);
        }
        if (!r.Ok()) return Failed(error, "light probe truncated");
        // A light the shader would spread over the car as a number it cannot blend.
        return inRange || Failed(error, "light probe coefficient not a number within a million");
    }
    void Write(std::vector<uint8_t>& out) const
    {
        AppendLittleEndian<uint32_t>(out, order);
        for (uint32_t i = 0; i < order * order && i < kMaxOrder * kMaxOrder; ++i)
            for (float v : {coefficients[i].x, coefficients[i].y, coefficients[i].z})
                AppendLittleEndian<uint32_t>(out, std::bit_cast<uint32_t>(v));
    }

    // A coefficient or colour a probe may hold: a number no further than a million from 0.
    static bool InRange(float v) { return v >= -1e6f && v <= 1e6f; }

private:
    static bool Failed(std::string* error, const char* why)
    {
        if (error) *error = why;
        return false;
    }
};

} // namespace ZUN
