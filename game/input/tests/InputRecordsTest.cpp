// The input settings records: their defaults, the names data files use, and reading them.
#include <gtest/gtest.h>

#include "InputTestData.h"

#include "game/input/GlobalSettings.h"
#include "game/input/InputFilterConfigurator.h"
#include "game/input/InputFilterProperties.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

namespace InputRecordsTest {

using ZUN::Metadata::Class;


// Reads one object of type T from an XML text file. The metadata class passed to the loader
// decides what is created, which is why the cast to T holds. The result can be null, so callers
// check it before use, and they own it: it goes back through Free.
template <typename T>
T* Load(const char* file)
{
    // Has to live until LoadObject has returned, as its destructor puts back the XML options and
    // the install root.
    InputTest::XmlTextOnDisk disk;
    XmlMetadataSerializer loader;
    return static_cast<T*>(loader.LoadObject(file, T::GetMetaClass()));
}

// Gives the object back through the instancer of its own class, the counterpart of the way the
// loader makes it, instead of a plain delete.
template <typename T>
void Free(T* object)
{
    T::GetMetaClass()->GetInstancer()->Destroy(object);
}

} // namespace InputRecordsTest

using namespace InputRecordsTest;

// A filter profile reflects its five axes' properties as an array of five.
TEST(InputRecords, AFilterProfileReflectsFiveAxes)
{
    const Class* cls = ZUN::Metadata::FindClass("InputFilter::Properties");
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->FindProperty("AxesProperties"), nullptr);
    InputFilter::Properties profile;
    EXPECT_EQ(cls->FindProperty("AxesProperties")->GetElementCount(&profile), 5u);
    // The address of the last element has to be that of the real array member, which holds only if
    // the reflected element size and offset match the type. A wrong one would make the loader
    // write between the axes.
    EXPECT_EQ(cls->FindProperty("AxesProperties")->GetElementAddress(&profile, 4), &profile.AxesProperties[4]);
}

TEST(InputRecords, GlobalSettingsStartWithHalfTurnOfLockAndCombinedPedals)
{
    Class* cls = ZUN::Metadata::FindClass("InputGlobalSettings");
    ASSERT_NE(cls, nullptr);
    // Created through the instancer, with no file involved, so the values below are the record's
    // own defaults.
    auto* settings = static_cast<Input::GlobalSettings*>(cls->GetInstancer()->Create());
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->WheelFullRangeSteering);
    EXPECT_EQ(settings->FullRangeSteeringDegrees, 200);
    EXPECT_TRUE(settings->CombinePedals);
    // The order is checked along with the names. The count is an ASSERT because the indexed reads
    // after it would otherwise go past the end.
    ASSERT_EQ(cls->GetPropertyCount(), 3);
    EXPECT_STREQ(cls->GetPropertyAt(0)->szName, "WheelFullRangeSteering");
    EXPECT_STREQ(cls->GetPropertyAt(1)->szName, "FullRangeSteeringDegrees");
    EXPECT_STREQ(cls->GetPropertyAt(2)->szName, "CombinePedals");
    cls->GetInstancer()->Destroy(settings);
}

TEST(InputRecords, GlobalSettingsReadFromTheirFile)
{
    auto* settings = Load<Input::GlobalSettings>(QEL_TEST_DATA "/InputSettings.xml");
    ASSERT_NE(settings, nullptr);
    // All three values are the reverse of, or differ from, the defaults of false, 200 and true, so
    // a key that was not read would show.
    EXPECT_TRUE(settings->WheelFullRangeSteering);
    EXPECT_EQ(settings->FullRangeSteeringDegrees, 900);
    EXPECT_FALSE(settings->CombinePedals);
    Free(settings);
}

TEST(InputRecords, WheelAxisRangesDefaultAndReadWhatTheFileGives)
{
    InputFilterConfigurator::Properties defaults;
    for (const auto* axis : {&defaults.Accelerator, &defaults.Brake, &defaults.Steer}) {
        EXPECT_FLOAT_EQ(axis->maxDeadZone, 1.0f);
        EXPECT_FLOAT_EQ(axis->minLinearity, 0.1f);
        EXPECT_FLOAT_EQ(axis->maxLinearity, 10.0f);
    }
    // Arrays of the records start with the same values.
    InputFilterConfigurator::Properties::AxisProperties many[3];
    // The last element is the one looked at: its values must come from the record's own
    // initialisers and not from a step done only for the three named axes.
    EXPECT_FLOAT_EQ(many[2].maxLinearity, 10.0f);

    auto* wheel = Load<InputFilterConfigurator::Properties>(QEL_TEST_DATA "/SteeringWheelAxisConfiguration.xml");
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->Accelerator.maxDeadZone, 0.5f);
    EXPECT_FLOAT_EQ(wheel->Accelerator.minLinearity, 0.2f);
    EXPECT_FLOAT_EQ(wheel->Accelerator.maxLinearity, 4.0f);
    EXPECT_FLOAT_EQ(wheel->Brake.maxDeadZone, 0.6f);
    // Loading writes only the keys it finds into an object that already has its defaults. The
    // brake gets its dead zone of 0.6 from the file and keeps 0.1 here.
    EXPECT_FLOAT_EQ(wheel->Brake.minLinearity, 0.1f) << "a key the file leaves out keeps its default";
    EXPECT_FLOAT_EQ(wheel->Steer.maxDeadZone, 1.0f);
    EXPECT_FLOAT_EQ(wheel->Steer.minLinearity, 0.3f);
    EXPECT_FLOAT_EQ(wheel->Steer.maxLinearity, 3.0f);
    Free(wheel);
}

TEST(InputRecords, AxisCurvesDefaultToAStraightLineOverTheFullRange)
{
    InputFilter::Properties profile;
    // The count starts at the full array size, so a profile copied by count carries all of its
    // axes unless a caller lowers it.
    EXPECT_EQ(profile.AxesCount, 5);
    for (const InputFilter::AxisFilterProperties& axis : profile.AxesProperties) {
        EXPECT_FLOAT_EQ(axis.LowDeadZone, 0.0f);
        EXPECT_FLOAT_EQ(axis.HighDeadZone, 1.0f);
        EXPECT_FLOAT_EQ(axis.Linearity, 1.0f);
    }
    const Class* steer = ZUN::Metadata::FindClass("InputFilter::SpecialSteerFilterProperties");
    ASSERT_NE(steer, nullptr);
    // Eleven properties, so the last index is 10. The first and last names pin both ends of the
    // list.
    ASSERT_EQ(steer->GetPropertyCount(), 11);
    EXPECT_STREQ(steer->GetPropertyAt(0)->szName, "SteerK");
    EXPECT_STREQ(steer->GetPropertyAt(10)->szName, "CountersteerSpeedMultiplier");
    InputFilter::SpecialSteerFilterProperties zero;
    // Steering tuning has no neutral default as the curves do. A profile without tuning keeps
    // these zeros, and the filter then gives a lock of 0.
    EXPECT_EQ(zero.SteerK + zero.SteerDamp + zero.SteerMultiplier + zero.CountersteerSpeedMultiplier, 0.0f);
}

TEST(InputRecords, AxisCurvesReadPerAxisInFilterOrder)
{
    auto* profile = Load<InputFilter::Properties>(QEL_TEST_DATA "/FilterProfile.xml");
    ASSERT_NE(profile, nullptr);
    // Each axis is given a value of its own, so entries read in another order than the enum's
    // would land on the wrong axis and be seen.
    EXPECT_FLOAT_EQ(profile->AxesProperties[InputFilter::kThrottle].LowDeadZone, 0.1f);
    EXPECT_FLOAT_EQ(profile->AxesProperties[InputFilter::kMainBrake].HighDeadZone, 0.9f);
    EXPECT_FLOAT_EQ(profile->AxesProperties[InputFilter::kSecondaryBrake].Linearity, 1.0f);
    EXPECT_FLOAT_EQ(profile->AxesProperties[InputFilter::kSteering].Linearity, 2.0f);
    // As an exponent, 0.5 lifts small movements: a quarter of the travel comes out as half.
    EXPECT_FLOAT_EQ(profile->AxesProperties[InputFilter::kDriver].Linearity, 0.5f);
    EXPECT_FLOAT_EQ(profile->AxesProperties[InputFilter::kDriver].HighDeadZone, 0.95f);
    Free(profile);
}
