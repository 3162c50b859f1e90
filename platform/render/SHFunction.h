// A scalar function on the sphere in real spherical harmonics, up to three bands: the form
// older light-probe files keep their lighting in (one function per colour channel, or one
// for all three), turned into place by a matrix before it becomes a light probe.
//
// Coefficient i is band l, index m with i = l × l + l + m: 0 the constant; 1, 2, 3 the
// y, z, x terms; 4 to 8 the xy, yz, (3z² − 1), xz and (x² − y²) terms.
// Stored in archives as a u32 order (0 to 3) followed by order × order f32.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/LittleEndian.h"
#include "platform/engine/Math.h"

namespace ZUN {

struct SHFunction {
    static constexpr uint32_t kMaxOrder = 3;
    // The basis functions' constant factors: band 0, band 1, the xy / yz / xz terms, the
    // (3z² − 1) term and the (x² − y²) term.
    static constexpr float kBand0 = 0.282094792f;
    static constexpr float kBand1 = 0.488602512f;
    static constexpr float kBand2Cross = 1.092548431f;
    static constexpr float kBand2Zonal = 0.315391565f;
    static constexpr float kBand2Square = 0.546274215f;

    uint32_t order = 0;
    float coefficients[kMaxOrder * kMaxOrder] = {};

    uint32_t GetCoefficientCount() const { return order * order; }

    // The function's value towards a unit direction.
    float Evaluate(const GVector3& d) const
    {
        const float basis[kMaxOrder * kMaxOrder] = {
            kBand0,
            kBand1 * d.y,
            kBand1 * d.z,
            kBand1 * d.x,
            kBand2Cross * d.x * d.y,
            kBand2Cross * d.y * d.z,
            kBand2Zonal * (3.0f * d.z * d.z - 1.0f),
            kBand2Cross * d.x * d.z,
            kBand2Square * (d.x * d.x - d.y * d.y),
        };
        float sum = 0.0f;
        for (uint32_t i = 0; i < GetCoefficientCount() && i < kMaxOrder * kMaxOrder; ++i)
            sum += coefficients[i] * basis[i];
        return sum;
    }

    // The function turned by the matrix's rotation (row vectors, as everywhere in the
    // engine: a direction d goes to d × M): the turned function has at d × M the value the
    // function had at d. The axis rows are taken at unit length, so a scaled matrix turns
    // the same way; its translation means nothing to light from far away.
    SHFunction Rotated(const GMatrix& m) const
    {
        float r[3][3];
        for (int row = 0; row < 3; ++row) {
            const float len = std::sqrt(m(row, 0) * m(row, 0) + m(row, 1) * m(row, 1) + m(row, 2) * m(row, 2));
            const float s = len > 0.0f ? 1.0f / len : 1.0f;
            for (int col = 0; col < 3; ++col) r[row][col] = m(row, col) * s;
        }
        SHFunction out;
        out.order = order <= kMaxOrder ? order : kMaxOrder;
        if (out.order >= 1) out.coefficients[0] = coefficients[0];
        if (out.order >= 2) {
            // Band 1 is a dot product with the vector (x, y, z) = (c3, c1, c2), which turns
            // like a direction.
            const float v[3] = {coefficients[3], coefficients[1], coefficients[2]};
            float w[3];
            for (int col = 0; col < 3; ++col) w[col] = v[0] * r[0][col] + v[1] * r[1][col] + v[2] * r[2][col];
            out.coefficients[3] = w[0];
            out.coefficients[1] = w[1];
            out.coefficients[2] = w[2];
        }
        if (out.order >= 3) {
            // Band 2 is the quadratic form d Q dᵀ of a symmetric, trace-free Q (on the unit
            // sphere 3z² − 1 = 2z² − x² − y²); it turns as Rᵀ Q R.
            const float* c = coefficients;
            const float q[3][3] = {
                {-kBand2Zonal * c[6] + kBand2Square * c[8], 0.5f * kBand2Cross * c[4], 0.5f * kBand2Cross * c[7]},
                {0.5f * kBand2Cross * c[4], -kBand2Zonal * c[6] - kBand2Square * c[8], 0.5f * kBand2Cross * c[5]},
                {0.5f * kBand2Cross * c[7], 0.5f * kBand2Cross * c[5], 2.0f * kBand2Zonal * c[6]},
            };
            float qr[3][3], t[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) qr[i][j] = q[i][0] * r[0][j] + q[i][1] * r[1][j] + q[i][2] * r[2][j];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) t[i][j] = r[0][i] * qr[0][j] + r[1][i] * qr[1][j] + r[2][i] * qr[2][j];
            out.coefficients[4] = 2.0f * t[0][1] / kBand2Cross;
            out.coefficients[5] = 2.0f * t[1][2] / kBand2Cross;
            out.coefficients[7] = 2.0f * t[0][2] / kBand2Cross;
            out.coefficients[6] = t[2][2] / (2.0f * kBand2Zonal);
            out.coefficients[8] = (t[0][0] - t[1][1]) / (2.0f * kBand2Square);
        }
        return out;
    }

    // False with a reason when the record is cut short, names an order above 3 or holds a
    // value that is not a finite number.
    bool Read(ByteReader& r, std::string* error)
    {
        order = r.ReadU32();
        if (!r.Ok()) return Failed(error, "spherical function truncated");
        if (order > kMaxOrder) return Failed(error, "spherical function of an order above 3");
        for (uint32_t i = 0; i < order * order; ++i) {
            coefficients[i] = r.ReadFloat();
            if (r.Ok() && !std::isfinite(coefficients[i]))
                return Failed(error, "spherical function value not a finite number");
        }
        return r.Ok() || Failed(error, "spherical function truncated");
    }
    void Write(std::vector<uint8_t>& out) const
    {
        AppendLittleEndian<uint32_t>(out, order);
        for (uint32_t i = 0; i < order * order && i < kMaxOrder * kMaxOrder; ++i)
            AppendLittleEndian<uint32_t>(out, std::bit_cast<uint32_t>(coefficients[i]));
    }

private:
    static bool Failed(std::string* error, const char* why)
    {
        if (error) *error = why;
        return false;
    }
};

} // namespace ZUN
