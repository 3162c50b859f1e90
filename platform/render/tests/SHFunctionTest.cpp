// Spherical functions of the older light-probe files: turned by a matrix they keep their
// values along the turn, their bytes are pinned, damaged records are refused, and a probe
// built from one or three of them lights the channels as the file meant.
#include "platform/render/SHFunction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SHLighting.h"

using namespace ZUN;

namespace {

// Sets only the order × order coefficients that the order uses: none for 0, one for 1, four for 2,
// nine for 3. A higher order would read past the nine values. The values differ in size and sign,
// so a swapped or negated coefficient shows in the sum.
SHFunction Function(uint32_t order)
{
    SHFunction f;
    f.order = order;
    const float values[9] = {0.9f, -0.4f, 0.7f, 0.25f, 0.3f, -0.6f, 0.45f, 0.15f, -0.35f};
    for (uint32_t i = 0; i < order * order; ++i) f.coefficients[i] = values[i];
    return f;
}

// Divides by the length, so the zero vector must not be passed.
GVector3 Unit(float x, float y, float z)
{
    const float len = std::sqrt(x * x + y * y + z * z);
    return {x / len, y / len, z / len};
}

// d × M for the matrix's upper 3 × 3 (row vectors).
GVector3 Turn(const GVector3& d, const GMatrix& m)
{
    return {d.x * m(0, 0) + d.y * m(1, 0) + d.z * m(2, 0), d.x * m(0, 1) + d.y * m(1, 1) + d.z * m(2, 1),
            d.x * m(0, 2) + d.y * m(1, 2) + d.z * m(2, 2)};
}

GMatrix Axes(const GVector3& x, const GVector3& y, const GVector3& z)
{
    // The offset in the fourth argument is non-zero on purpose: Turn reads only the upper 3 × 3,
    // so a Rotated that let the offset in would miss the expected values.
    GMatrix m = GMatrix::IDENTITY;
    m.SetAxes(x, y, z, {5.0f, -2.0f, 7.0f});
    return m;
}

} // namespace

TEST(SHFunction, ATurnedFunctionKeepsItsValuesAlongTheTurn)
{
    // A general rotation: unit axes from a rotation of 0.7 rad about (1, 2, 3).
    const GVector3 a = Unit(1.0f, 2.0f, 3.0f);
    // Each row of the matrix below is the image of one axis under the axis-angle formula, as row
    // vectors need. Swapping the signs of the `s` terms would turn the other way.
    const float c = std::cos(0.7f), s = std::sin(0.7f), t = 1.0f - c;
    const GMatrix general = Axes({t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y},
                                 {t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x},
                                 {t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c});
    // The same turn with its upper 3 × 3 enlarged evenly; Rotated has to give the same function as
    // for the unscaled matrix.
    GMatrix scaled = general;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) scaled(row, col) *= 2.5f;
    const struct {
        const char* what;
        GMatrix matrix;
    } turns[] = {
        {"identity", GMatrix::IDENTITY},
        {"a quarter turn about z", Axes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1})},
        {"a quarter turn about x", Axes({1, 0, 0}, {0, 0, 1}, {0, -1, 0})},
        {"a general turn", general},
        {"a general turn, scaled", scaled},
    };
    const GVector3 directions[] = {Unit(1, 0, 0), Unit(0, 1, 0),  Unit(0, 0, 1),    Unit(1, 1, 1),
                                   Unit(-2, 1, 0.5f), Unit(0.3f, -0.9f, 0.2f), Unit(-1, -1, 3)};
    for (const auto& turn : turns)
        for (uint32_t order = 0; order <= 3; ++order) {
            // Order 0 is tried too: a function with no values has to come through the turn with
            // its order unchanged.
            const SHFunction f = Function(order);
            const SHFunction turned = f.Rotated(turn.matrix);
            EXPECT_EQ(order, turned.order);
            for (const GVector3& d : directions) {
                // Under the scaled matrix a unit direction comes out 2.5 long, so it is brought
                // back to length 1 before Evaluate.
                const GVector3 to = Unit(Turn(d, turn.matrix).x, Turn(d, turn.matrix).y, Turn(d, turn.matrix).z);
                // For the quarter turn about z, direction (1, 0, 0) goes to (0, 1, 0): the turned
                // function along y must give what the original gives along x.
                EXPECT_NEAR(f.Evaluate(d), turned.Evaluate(to), 1e-5f) << turn.what << ", order " << order;
            }
        }
}

TEST(SHFunction, TheBytesArePinnedAndReadBack)
{
    SHFunction f;
    f.order = 2;
    f.coefficients[0] = 1.0f;
    f.coefficients[1] = 0.5f;
    f.coefficients[2] = -2.0f;
    f.coefficients[3] = 0.0f;
    std::vector<uint8_t> bytes;
    f.Write(bytes);
    // The record is 20 bytes, little-endian: four for the order, then 2 × 2 floats. Coefficients
    // beyond the order are not written, so the length depends on the order.
    const std::vector<uint8_t> expected = {
        2, 0, 0, 0,              // order 2: four values
        0x00, 0x00, 0x80, 0x3F,  // 1.0
        0x00, 0x00, 0x00, 0x3F,  // 0.5
        0x00, 0x00, 0x00, 0xC0,  // -2.0
        0x00, 0x00, 0x00, 0x00,  // 0.0
    };
    EXPECT_EQ(expected, bytes);
    ByteReader r(bytes.data(), bytes.size());
    SHFunction back;
    std::string error;
    ASSERT_TRUE(back.Read(r, &error)) << error;
    // Nothing may be left over: Read has to take exactly the bytes Write made, or whatever follows
    // in a stream would be read from the wrong place.
    EXPECT_EQ(0u, r.Remaining());
    EXPECT_EQ(2u, back.order);
    EXPECT_EQ(-2.0f, back.coefficients[2]);
}

TEST(SHFunction, DamagedRecordsAreRefusedWithAReason)
{
    // The last two rows have the full four bytes of their one value, so only a check on the value
    // itself can refuse them. The cut row has two of those four bytes.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no bytes", {}},
        {"order above 3", {4, 0, 0, 0}},
        {"cut in the values", {1, 0, 0, 0, 0x00, 0x00}},
        {"a value not a number", {1, 0, 0, 0, 0x00, 0x00, 0xC0, 0x7F}},
        {"an infinite value", {1, 0, 0, 0, 0x00, 0x00, 0x80, 0x7F}},
    };
    for (const auto& c : cases) {
        // For the empty row data() may be null; the size of 0 has to keep the reader from touching
        // it.
        ByteReader r(c.bytes.data(), c.bytes.size());
        SHFunction f;
        std::string error;
        EXPECT_FALSE(f.Read(r, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(SHFunction, AProbeIsBuiltFromOneFunctionForAllChannelsOrOneEach)
{
    // A quarter turn about z takes x to y: the band-1 x term (coefficient 3) becomes the y
    // term (coefficient 1).
    const GMatrix quarter = Axes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    // Coefficients not set below are counted on to start at zero: the check that the turned x term
    // vanishes needs a zero y term in the first function.
    SHFunction functions[3];
    for (SHFunction& f : functions) f.order = 2;
    functions[0].coefficients[0] = 1.0f;
    functions[0].coefficients[3] = 0.5f;
    functions[1].coefficients[0] = 2.0f;
    functions[2].order = 1;
    functions[2].coefficients[0] = 3.0f;

    SHLightProbe grey;
    // With a count of 1 only the first function is used, for all three channels. Scaled by 2, its
    // 1.0 becomes 2.0, and its x term of 0.5 becomes 1.0 in the y place; the 2.0 and 3.0 of the
    // other two must not appear.
    grey.Assign(functions, 1, 2.0f, quarter);
    EXPECT_EQ(2u, grey.order);
    for (float v : {grey.coefficients[0].x, grey.coefficients[0].y, grey.coefficients[0].z}) EXPECT_FLOAT_EQ(2.0f, v);
    for (float v : {grey.coefficients[1].x, grey.coefficients[1].y, grey.coefficients[1].z}) EXPECT_FLOAT_EQ(1.0f, v);
    EXPECT_NEAR(0.0f, grey.coefficients[3].x, 1e-6f);

    SHLightProbe colour;
    // With a count of 3 each function feeds one channel: 1, 2 and 3 times 0.5 give 0.5, 1.0 and
    // 1.5, and red's x term gives 0.5 × 0.5 = 0.25.
    colour.Assign(functions, 3, 0.5f, GMatrix::IDENTITY);
    EXPECT_EQ(2u, colour.order) << "the largest order of the three";
    EXPECT_FLOAT_EQ(0.5f, colour.coefficients[0].x);
    EXPECT_FLOAT_EQ(1.0f, colour.coefficients[0].y);
    EXPECT_FLOAT_EQ(1.5f, colour.coefficients[0].z);
    EXPECT_FLOAT_EQ(0.25f, colour.coefficients[3].x);
    EXPECT_EQ(0.0f, colour.coefficients[3].z) << "blue has no band 1";

    // Starts from a filled probe, so that a count which is neither 1 nor 3 is seen to clear the
    // old order and values rather than leave them.
    SHLightProbe none = colour;
    none.Assign(functions, 2, 1.0f, GMatrix::IDENTITY);
    EXPECT_EQ(0u, none.order);
    EXPECT_EQ(0.0f, none.coefficients[0].x);
}
