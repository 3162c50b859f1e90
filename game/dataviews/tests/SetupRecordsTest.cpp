// The car set-up and repair records as views reach them: every member in its order and
// kind, a preset's settings map listed as its values, and the string keys of damages.
#include "game/dataviews/SetupRecords.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"

using namespace dataviewtest;
using namespace DataView;

// Members are matched to the record in the order written, so a new member belongs at its own place
// in the list and not simply at the end. The same goes for the nested lists, whose element classes
// are named in text.
TEST(SetupRecords, EachRecordListsItsMembersInOrderWithTheirKinds)
{
    // Settings is a map in the record, yet its entry names just the value type, GInt. The keys do
    // not appear in the listing, which is why a later test reads the values by index.
    ExpectRecord<Preset>("DataView::Preset", {Id("Key"), Text("Name"), Text("Description"), Int("Number"), {"Settings", 0, nullptr, "GInt", false, true, 0}, Bool("Overwriteable"), Bool("Empty"), Bool("New")});
    ExpectRecord<PresetsList>("DataView::PresetsList", {Growable("Preset", "DataView::Preset")});
    ExpectRecord<Tyre>("DataView::Tyre", {Id("Key"), Text("Description"), StringPointer("Icon"), StringPointer("Manufacturer")});
    ExpectRecord<VehicleProperty>("DataView::VehicleProperty", {Id("Key"), Text("Name"), Text("Description"), Int("Range")});
    ExpectRecord<VehiclePropertiesSet>("DataView::VehiclePropertiesSet", {Growable("Property", "DataView::VehicleProperty")});
    ExpectRecord<CarSettingsViewConfiguration>("DataView::CarSettingsViewConfiguration", {Bool("ShowEditSetting"), Bool("FocusOnTableButtons"), Bool("ShowCompareBars"), Bool("ConfirmedSettingChanges")});
    ExpectRecord<CarDamage>("DataView::CarDamage", {StringPointer("Key"), Text("DamageName"), Text("DamageDesc"), Bool("Repaired"), Float("TimeToRepair")});
    ExpectRecord<CarDamageList>("DataView::CarDamageList", {Growable("Damage", "DataView::CarDamage")});
    ExpectRecord<CarCondition>("DataView::CarCondition", {StringPointer("Area"), Float("Status")});
    ExpectRecord<CarConditionList>("DataView::CarConditionList", {Growable("Condition", "DataView::CarCondition")});
    ExpectRecord<CarDamageArea>("DataView::CarDamageArea", {StringPointer("Key"), Record("Damages", "DataView::CarDamageList")});
    ExpectRecord<CarDamageAreaList>("DataView::CarDamageAreaList", {Growable("Area", "DataView::CarDamageArea")});
    // Both condition members use the same list class, so the names alone tell the overall
    // conditions from those of the icon areas.
    ExpectRecord<CarDamages>("DataView::CarDamages", {Float("TimeLimit"), Float("PenaltyTime"), Bool("PenaltyLimitReached"), Record("OverallConditions", "DataView::CarConditionList"), Record("IconAreaConditions", "DataView::CarConditionList"), Record("Areas", "DataView::CarDamageAreaList")});
}

TEST(SetupRecords, APresetsSettingsAreListedAsTheMapsValuesInStoredOrder)
{
    const ZUN::Metadata::Property* settings = Preset::GetMetaClass()->FindProperty("Settings");
    ASSERT_NE(settings, nullptr);
    Preset preset;
    EXPECT_EQ(settings->GetElementCount(&preset), 0u) << "an empty map";
    // The keys go in as B and then A, so neither insertion order nor name order is taken for
    // granted. The loop below asks the map itself what it holds at an index.
    preset.Settings.InsertOrAssign(ZUN::CObjectId("SETTING_B"), 20u);
    preset.Settings.InsertOrAssign(ZUN::CObjectId("SETTING_A"), 10u);
    ASSERT_EQ(settings->GetElementCount(&preset), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The expected text comes from the map's own storage: if the pair with 10 is stored first,
        // index 0 must read "10" and index 1 "20", and the other way round otherwise.
        const uint32_t stored = preset.Settings.begin()[i].value;
        EXPECT_EQ(settings->GetText(&preset, i), std::to_string(stored));
    }
    // The map holds two entries here, and a size of 5 would need three more without any key to put
    // them under, so the property has to refuse. The growable standings list accepts the same
    // call.
    EXPECT_FALSE(settings->Resize(&preset, 5)) << "a map grows only by its keys";
}

TEST(SetupRecords, DamagesAreKeyedByTextWhereOtherRecordsUseIds)
{
    for (const ZUN::Metadata::Class* cls : {CarDamage::GetMetaClass(), CarDamageArea::GetMetaClass()}) {
        const ZUN::Metadata::Property* key = cls->FindProperty("Key");
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->bPointer);
        // The kind is turned into a plain integer for the comparison with kString.
        EXPECT_EQ(int32_t(key->eType), kString);
    }
    // Here the key is a nested structure, so its class is checked by name. EXPECT_STREQ compares
    // the characters, where a plain equality would compare two pointers.
    for (const ZUN::Metadata::Class* cls : {Preset::GetMetaClass(), Tyre::GetMetaClass(), VehicleProperty::GetMetaClass()})
        EXPECT_STREQ(cls->FindProperty("Key")->psStruct->GetName(), "CObjectId");
    CarDamages damages;
    damages.PenaltyLimitReached = true;
    // A flag reads as the word "true" and not as a number.
    EXPECT_EQ(CarDamages::GetMetaClass()->FindProperty("PenaltyLimitReached")->GetText(&damages), "true");
}
