// The render settings' parameter values: copied and compared element by element, and one
// value applied to an effect material or kept for any other target.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "libs/renderlib/util/ParamValue.h"
#include "libs/renderlib/util/ParameterRecord.h"
#include "platform/render/Material.h"

namespace ParamValueTest {

using RenderLib::FloatQuad;

TEST(ParamValue, FloatsCompareAsNumbersElementByElement)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        FloatQuad a, b;
        bool equal;
    };
    const Case cases[] = {
        {"the same", {{1, 2, 3, 4}}, {{1, 2, 3, 4}}, true},
        {"only the last differs", {{1, 2, 3, 4}}, {{1, 2, 3, 5}}, false},
        {"0 and -0", {{0.0f, 1, 1, 1}}, {{-0.0f, 1, 1, 1}}, true},
        {"a NaN", {{1, nan, 3, 4}}, {{1, nan, 3, 4}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.what;
    FloatQuad withNan{{nan, 0, 0, 0}};
    EXPECT_FALSE(withNan == withNan) << "a NaN value is unequal to itself";
}

TEST(ParamValue, EveryKindCopiesEveryElement)
{
    RenderLib::FloatBlock block, blockCopy;
    for (size_t i = 0; i < RenderLib::FloatBlock::kCount; ++i) block.v[i] = float(i) + 0.5f;
    blockCopy.CopyFrom(block);
    EXPECT_TRUE(blockCopy == block);
    RenderLib::IntQuad ints{{-1, 2, -3, 4}}, intCopy;
    intCopy.CopyFrom(ints);
    EXPECT_EQ(intCopy.v[3], 4);
    EXPECT_EQ(intCopy.v[0], -1);
    RenderLib::ByteQuad bytes{{1, 2, 3, 255}}, byteCopy;
    byteCopy.CopyFrom(bytes);
    EXPECT_TRUE(byteCopy == bytes);
    byteCopy.v[3] = 254;
    EXPECT_FALSE(byteCopy == bytes);
    RenderLib::FloatPair pair{{1, 2}};
    RenderLib::FloatOctet octet;
    octet.v[7] = 1.0f;
    EXPECT_EQ(RenderLib::FloatPair::kCount + RenderLib::FloatOctet::kCount, 10u);
    EXPECT_FALSE(pair == RenderLib::FloatPair{});
}

TEST(ParameterRecord, AnEffectMaterialTakesTheValueAnyOtherTargetKeepsIt)
{
    // Entry 1 of the engine's table: the diffuse colour, four floats.
    const FloatQuad red{{1.0f, 0.0f, 0.0f, 1.0f}};
    ZUN::Material material;
    ASSERT_TRUE(material.AddParam(ZUN::g_aInternalMaterialParamDesc[1].semantic, 16));
    RenderLib::ParameterRecord record;
    record.target = &material;
    record.index = 1;
    record.value = red.v;
    record.size = sizeof red.v;
    FloatQuad held;
    record.holder = held.v;
    EXPECT_TRUE(record.Apply());
    FloatQuad set;
    ASSERT_TRUE(material.GetParamRaw(ZUN::g_aInternalMaterialParamDesc[1].semantic, set.v, 16));
    EXPECT_TRUE(set == red);
    EXPECT_TRUE(held == FloatQuad{}) << "a material's value is not kept aside";

    // The material's own answers: a parameter it lacks, an index past the table, a wrong size.
    record.index = 0;
    EXPECT_FALSE(record.Apply());
    record.index = ZUN::g_uiInternalMaterialParamCount;
    EXPECT_FALSE(record.Apply());
    record.index = 1;
    record.size = 8;
    EXPECT_FALSE(record.Apply());

    // Any other target: kept in the holder, always true.
    ZUN::Material plain(0x12345678u);
    record.target = &plain;
    record.size = sizeof red.v;
    EXPECT_TRUE(record.Apply());
    EXPECT_TRUE(held == red);
    record.target = nullptr;
    EXPECT_TRUE(record.Apply());
}

TEST(ParamValue, ContainsFindsAnObjectInAnArrayOfPointers)
{
    int a = 0, b = 0, c = 0;
    const std::vector<int*> objects{&a, &b};
    EXPECT_TRUE(RenderLib::ContainsObject(objects, &b));
    EXPECT_FALSE(RenderLib::ContainsObject(objects, &c));
    EXPECT_FALSE(RenderLib::ContainsObject(std::vector<int*>{}, &a));
}

} // namespace ParamValueTest
