// The set-up box: descriptions loaded into the catalogue, participants' slider positions,
// and the sliders scaling a physics record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/components/BoxSettings.h"
#include "game/components/BoxSettingsBinding.h"
#include "game/components/SettingsPropertiesCatalog.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace BoxSettingsTest {

// Two floats for sliders to scale and an integer that must not resolve, since PropertyScaleTarget
// accepts float members alone. The expected results below are worked from these defaults.
struct ChassisRecord {
    float fMass = 1000.0f;
    float fBrake = 2000.0f;
    int32_t iGears = 5;
    ZUN_METADATA_DECLARE(ChassisRecord);
};
// Two members of one type, so a path has to pick the right one by its first step: Chassis/fBrake
// and Rear/fBrake differ in nothing else.
struct Record {
    ChassisRecord Chassis;
    ChassisRecord Rear;
    ZUN_METADATA_DECLARE(Record);
};
ZUN_METADATA_DEFINE(ChassisRecord, "BoxSettingsTest::ChassisRecord")
{
    c.Member("fMass", &ChassisRecord::fMass);
    c.Member("fBrake", &ChassisRecord::fBrake);
    c.Member("iGears", &ChassisRecord::iGears);
}
ZUN_METADATA_DEFINE(Record, "BoxSettingsTest::Record")
{
    // The registered names are the steps of the paths, so renaming one breaks the paths in the
    // tests and their data files.
    c.Member("Chassis", &Record::Chassis);
    c.Member("Rear", &Record::Rear);
}

// The catalogue reads the test files as text.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XML manager is shared with the other tests, so its options are kept here and put
        // back in TearDown.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        catalogue = SettingsPropertiesCatalog::GetInstance();
        ASSERT_NE(catalogue, nullptr);
        // The catalogue is a singleton and the first match wins, so a file left by an earlier test
        // would hide the one loaded here.
        catalogue->Clear();
        ASSERT_TRUE(catalogue->Load(QEL_TEST_DATA "/BoxSettings.xml"));
    }
    void TearDown() override
    {
        catalogue->Clear();
        GetXmlManager()->SetOptions(m_options);
    }
    // Descriptions are found by the 64-bit hash of their name, not by its text.
    const BoxSettings::Properties* Find(const char* id) const { return catalogue->FindProperty(ZUN::Hash64(id)); }

    SettingsPropertiesCatalog* catalogue = nullptr;
    uint32_t m_options = 0;
};

TEST_F(Catalogue, LoadsDescriptionsAndFindsTheFirstOfAnId)
{
    const BoxSettings::Properties* rally = Find("Rally");
    ASSERT_NE(rally, nullptr);
    ASSERT_EQ(rally->Setting.Count(), 2u);
    // numValues is the last position and not the number of stops: 4 allows positions 0 to 4.
    EXPECT_EQ(rally->Setting[0].numValues, 4u);
    ASSERT_EQ(rally->Setting[0].PhysicsParameter.Count(), 2u);
    EXPECT_EQ(rally->Setting[0].PhysicsParameter[1].id, "Rear/fBrake");
    EXPECT_FLOAT_EQ(rally->Setting[0].PhysicsParameter[0].rightMultiplier, 1.5f);
    EXPECT_EQ(Find("Nowhere"), nullptr);

    // A second file with the same id: the first loaded wins; its own new ids are found.
    ASSERT_TRUE(catalogue->Load(QEL_TEST_DATA "/BoxSettingsSecond.xml"));
    EXPECT_EQ(catalogue->GetFileCount(), 2u);
    // Comparing the pointers shows both that the first file wins and that a description handed out
    // earlier outlives a further Load.
    EXPECT_EQ(Find("Rally"), rally);
    EXPECT_NE(Find("Only"), nullptr);

    // An unreadable file adds nothing.
    EXPECT_FALSE(catalogue->Load((QelTest::TempFolder() + "NoBoxSettings.xml").c_str()));
    EXPECT_FALSE(catalogue->Load(nullptr));
    EXPECT_EQ(catalogue->GetFileCount(), 2u);
}

TEST_F(Catalogue, SlidersStartAtZeroAndStopAtTheirLastPosition)
{
    BoxSettings settings(Find("Rally"));
    ASSERT_EQ(settings.GetCount(), 2u);
    BoxSettings::Setting* brakes = settings.FindSetting(ZUN::Hash64("Brakes"));
    ASSERT_EQ(brakes, settings.GetSetting(0));
    EXPECT_EQ(brakes->GetValue(), 0u);
    brakes->SetValue(3);
    EXPECT_EQ(brakes->GetValue(), 3u);
    brakes->SetValue(4);
    EXPECT_EQ(brakes->GetValue(), 4u) << "the last position itself is kept";
    brakes->SetValue(1);
    // The slider is moved to 1 before this, so the 4 read next must come from cutting 9 and cannot
    // be left over from the step above.
    brakes->SetValue(9);
    EXPECT_EQ(brakes->GetValue(), 4u);
    brakes->SetValue(0xFFFFFFFFu);
    EXPECT_EQ(brakes->GetValue(), 4u) << "an unsigned comparison";
    EXPECT_EQ(settings.FindSetting(ZUN::Hash64("Missing")), nullptr);

    BoxSettings none(nullptr);
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(Catalogue, PositionsScaleTheRecordBetweenTheTwoFactors)
{
    struct Case {
        uint32_t position;
        float brake, rear;
    };
    // Brakes: 0.5 to 1.5 on the chassis, 2 to 1 on the rear; 4 positions.
    const Case cases[] = {{0, 1000.0f, 4000.0f}, {2, 2000.0f, 3000.0f}, {4, 3000.0f, 2000.0f}, {1, 1500.0f, 3500.0f}};
    // Position 1 of 4 is t = 0.25. The chassis factor is 0.5 + 1.0 * 0.25 = 0.75, so 2000 becomes
    // 1500; the rear factor is 2 - 1 * 0.25 = 1.75, so 2000 becomes 3500.
    for (const Case& c : cases) {
        BoxSettings settings(Find("Rally"));
        settings.GetSetting(0)->SetValue(c.position);
        settings.GetSetting(1)->SetValue(c.position);
        BoxSettingsBinding binding;
        binding.Bind(&settings);
        ASSERT_EQ(binding.GetBindingCount(), 2u);
        Record record;
        ASSERT_TRUE(binding.Resolve(record));
        binding.Apply();
        EXPECT_FLOAT_EQ(record.Chassis.fBrake, c.brake) << c.position;
        EXPECT_FLOAT_EQ(record.Rear.fBrake, c.rear) << c.position;
        EXPECT_FLOAT_EQ(record.Chassis.fMass, 1000.0f) << "factors 1 and 1 change nothing";
        EXPECT_EQ(record.Chassis.iGears, 5);

        // Each build starts from an unscaled copy: a fresh record scales once again.
        Record fresh;
        // Resolving again points the same modifiers at the new record, whose brake is back at
        // 2000. Applying twice to one record would compound instead: at position 0 the chassis
        // brake would go from 1000 to 500.
        EXPECT_TRUE(binding.ResolveAndApply(Record::GetMetaClass(), &fresh));
        EXPECT_FLOAT_EQ(fresh.Chassis.fBrake, c.brake);
    }
}

TEST_F(Catalogue, OneUnresolvablePathStopsTheWholeSetUp)
{
    BoxSettings settings(Find("Broken"));
    settings.GetSetting(0)->SetValue(2);
    BoxSettingsBinding binding;
    binding.Bind(&settings);
    Record record;
    EXPECT_FALSE(binding.ResolveAndApply(Record::GetMetaClass(), &record)) << "an integer member is no float";
    EXPECT_FLOAT_EQ(record.Chassis.fMass, 1000.0f) << "the mass slider is not applied either";
    // Resolution does not stop early: the mass slider found its member.
    EXPECT_NE(binding.GetBinding(0)->GetModifier(0)->GetTarget()->GetTarget(), nullptr);
    // Resolve clears the kept address before it looks at the member's type, so a refused path
    // leaves null and not an older address.
    EXPECT_EQ(binding.GetBinding(1)->GetModifier(0)->GetTarget()->GetTarget(), nullptr);

    binding.Bind(nullptr);
    EXPECT_EQ(binding.GetBindingCount(), 0u);
}

TEST_F(Catalogue, ASliderWithoutPositionsUsesItsLeftFactor)
{
    ASSERT_TRUE(catalogue->Load(QEL_TEST_DATA "/BoxSettingsSecond.xml"));
    BoxSettings settings(Find("Only"));
    settings.GetSetting(0)->SetValue(5);
    // The last position is 0 here, so 5 is cut to 0.
    EXPECT_EQ(settings.GetSetting(0)->GetValue(), 0u);
    BoxSettingsBinding binding;
    binding.Bind(&settings);
    Record record;
    ASSERT_TRUE(binding.ResolveAndApply(Record::GetMetaClass(), &record));
    // The mass doubles from 1000, so the fraction must come out as 0 although there are no
    // positions to divide by.
    EXPECT_FLOAT_EQ(record.Chassis.fMass, 2000.0f);
}

TEST(PropertyScaleTarget, PathsTooLongOrLeadingNowhereResolveToNothing)
{
    Record record;
    PropertyScaleTarget target;
    // The path has exactly kPathCapacity characters, 256, which leaves no room for the terminator;
    // 255 is the longest that is kept. SetPath stores an empty path instead, and Resolve refuses
    // that.
    const std::string longPath(PropertyScaleTarget::kPathCapacity, 'a');
    target.SetPath(longPath.c_str());
    EXPECT_FALSE(target.Resolve(Record::GetMetaClass(), &record));
    // In turn: a record instead of a float, an unknown member, an empty path, a step beyond a
    // float, and an index on a member that is no array.
    for (const char* path : {"Chassis", "Chassis/fNothing", "", "Chassis/fMass/x", "Chassis[3]/fMass"}) {
        target.SetPath(path);
        EXPECT_FALSE(target.Resolve(Record::GetMetaClass(), &record)) << path;
        // Applying after a failed Resolve must write nothing; the mass check after the loop would
        // show a stray factor of 3.
        target.Apply(3.0f);
    }
    EXPECT_FLOAT_EQ(record.Chassis.fMass, 1000.0f);
    target.SetPath("Rear/fMass");
    ASSERT_TRUE(target.Resolve(Record::GetMetaClass(), &record));
    // Both masses are 1000, so the address, not the value, tells Rear from Chassis.
    EXPECT_EQ(target.GetTarget(), &record.Rear.fMass);
}

TEST(BoxSettings, SampleFilesLoadIntoOneCatalogue)
{
    // This test does not use the fixture, so it switches text parsing on, empties the catalogue
    // and restores the options itself.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    SettingsPropertiesCatalog* catalogue = SettingsPropertiesCatalog::GetInstance();
    catalogue->Clear();
    // The sample files lie four levels above the test data. weakly_canonical folds the parent
    // steps away and, unlike canonical, does not fail when the path is missing, so a missing
    // folder shows up as a failed Load below.
    const std::string root =
        std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files")
            .string() +
        "/";
    EXPECT_TRUE(catalogue->Load((root + "Data/Physics/BoxSettings.xml").c_str()));
    EXPECT_TRUE(catalogue->Load((root + "Data/Physics/UpgradeSettings.xml").c_str()));
    const BoxSettings::Properties* car = catalogue->FindProperty(ZUN::Hash64("TestCar"));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Setting.Count(), 2u);
    catalogue->Clear();
    GetXmlManager()->SetOptions(options);
}

} // namespace BoxSettingsTest
