// The option, input and manual records as views reach them: every member in its order and
// kind, option lists and their entries, the fixed content-loading list, and classes built
// once, found by name and without actions.
#include "game/dataviews/OptionRecords.h"

#include <gtest/gtest.h>

#include <string>

#include "RecordTestSupport.h"
#include "libs/genericlib/MetadataClassRegistry.h"

using namespace dataviewtest;
using namespace DataView;


// Compares metadata classes with member tables written out by hand, then drives real records
// through the properties those classes hold. A test takes a class from the record's GetMetaClass,
// a property from FindProperty, and hands that property the address of the record owning the
// member. A property keeps no record of its own, so the same one serves a list, an entry or an
// array slot, depending on the address passed. The tables are compared in order, so a member added
// to a record or moved within it needs the same change here.
TEST(OptionRecords, EachRecordListsItsMembersInOrderWithTheirKinds)
{
    // Value has neither a struct class nor a value class in its entry, which is why the list test
    // below gets an empty text from it and cannot set it from one.
    ExpectRecord<Option>("DataView::Option", {{"Value", kStruct, nullptr, nullptr}, Text("Name"), Int("SortIndex")});
    ExpectRecord<OptionsList>("DataView::OptionsList", {Growable("Option", "DataView::Option")});
    ExpectRecord<OptionsButtonState>("DataView::OptionsButtonState", {Bool("Visible"), Bool("Enabled")});
    ExpectRecord<OptionsButtonStateList>("DataView::OptionsButtonStateList",
                                         {Growable("Buttons", "DataView::OptionsButtonState")});
    ExpectRecord<AudioOptions>("DataView::AudioOptions", {Int("MenuSfxVolume"), Int("RaceSfxVolume"), Int("MusicVolume"),
                                                          Int("CodriverVolume"), Int("CodriverTiming")});
    ExpectRecord<VideoOptions>("DataView::VideoOptions",
                               {Bool("RallyInfo"), Int("DirectionalAssistance"), Bool("StageTime"), Bool("SplitTimesBar"),
                                Bool("OpponentGaps"), Bool("DamageIndicator"), Bool("Gauge"), Bool("SpeedUnit"),
                                Bool("Semaphore"), Bool("YourGap"), Bool("RewindEffectBar")});
    // DrivingStyle names CObjectId both as its struct and as its value class, unlike Option's
    // Value, which names neither.
    ExpectRecord<GameOptions>("DataView::GameOptions",
                              {{"DrivingStyle", kStruct, "CObjectId", "CObjectId"}, Bool("BreakingHelp"),
                               Int("BrakingAssistance"), Bool("ESC"), Bool("TractionHelp"), Bool("AutomaticTransmission"),
                               Int("OpponentsLevel"), Int("DamageMultiplier"), Int("RewindEffect"), Bool("LookToApex")});
    ExpectRecord<WheelOptions>("DataView::WheelOptions",
                               {Int("AccDeadzone"), Int("AccSensitivity"), Int("BrakeDeadzone"), Int("BrakeSensitivity"),
                                Int("SteeringLinearity"), Int("SteeringDeadzone")});
    // WheelOptions is embedded as a whole record. CurvePoints is an array of plain floats whose
    // last field, 0, means no fixed capacity; NumCurvePoints is a separate integer beside it.
    ExpectRecord<WheelOptionsInputInfo>(
        "DataView::WheelOptionsInputInfo",
        {Bool("IsDirty"), Bool("IsResetting"), Bool("WasDirty"), {"WheelOptions", kStruct, "DataView::WheelOptions", nullptr},
         StringPointer("IconLibrary"), StringPointer("ControllerIconName"), StringPointer("AccelIcon"),
         StringPointer("BrakeIcon"), Float("AccelInput"), Float("BrakeInput"), Float("SteeringLeftInput"),
         Float("SteeringRightInput"), Float("CurrentCurvePosition"), {"CurvePoints", kFloat, nullptr, "GReal", false, true, 0},
         Int("NumCurvePoints"), Bool("RefreshCurve"), Bool("RefreshCurveDot")});
    ExpectRecord<ControllerInputAction>("DataView::ControllerInputAction",
                                        {Chars("ButtonIcon", 64), Chars("ButtonText", 64), Chars("ActionText", 64),
                                         Short("ActionTextRow"), Chars("ActionDescription", 256),
                                         Short("ActionDescriptionRow"), Int("ActionID"), Bool("IsAssignable")});
    ExpectRecord<ControllerDeviceInfo>("DataView::ControllerDeviceInfo",
                                       {WideChars("DeviceName", 64), Int("DeviceIndex"), Int("DeviceSlot"),
                                        Chars("DeviceNameTextEntry", 64), Short("DeviceNameTextEntryRow"), Bool("IsWheel")});
    ExpectRecord<ControllerInputInfo>(
        "DataView::ControllerInputInfo",
        {Bool("IsEditing"), Bool("WasEditing"), Int("EditingRow"), Int("InputMode"), Chars("IconLibrary", 64),
         Chars("ControllerIconLibrary", 64), Chars("ControllerIconName", 64),
         Growable("InputActions", "DataView::ControllerInputAction"), Int("CurrentDeviceIndex"),
         Int("LastSavedDeviceIndex"), Bool("IsCurrentDeviceWheel"),
         Growable("ConnectedDevices", "DataView::ControllerDeviceInfo"), Bool("IsDirty"), Bool("WasDirty")});
    ExpectRecord<DLCLoadInfo>("DataView::DLCLoadInfo", {WideChars("Name", 64), Bool("Corrupt")});
    // The 16 is the array's declared length. NumItems is an ordinary member that the metadata does
    // not link to the array.
    ExpectRecord<DLCLoadInfoList>("DataView::DLCLoadInfoList",
                                  {{"List", kStruct, "DataView::DLCLoadInfo", nullptr, false, true, 16}, Int("NumItems")});
    ExpectRecord<GameManualPage>("DataView::GameManualPage", {StringPointer("PageDDS"), Int("PageNumber")});
    ExpectRecord<GameManual>("DataView::GameManual", {Growable("Pages", "DataView::GameManualPage")});
    ExpectRecord<Loading>("DataView::Loading",
                          {Bool("AutoProceed"), Bool("ShowTips"), Bool("SoundsEnabled"), Bool("RandomBackground")});
    ExpectRecord<CoDriverMessage>("DataView::CoDriverMessage", {Text("Title"), Text("Text"), Bool("IsMale")});
    ExpectRecord<Point3>("DataView::Point3", {Float("X"), Float("Y"), Float("Z")});
    ExpectRecord<StageItemModel>("DataView::StageItemModel", {Text("Label")});
}

TEST(OptionRecords, AClassIsBuiltOnceAndFoundByNameWithoutAHolder)
{
    const ZUN::Metadata::Class* first = OptionsList::GetMetaClass();
    // The count is taken before the second GetMetaClass call. OptionsList has one member, so
    // attaching members again on that call would raise the count from 1 to 2.
    const int32_t members = first->GetOwnPropertyCount();
    EXPECT_EQ(OptionsList::GetMetaClass(), first);
    EXPECT_EQ(first->GetOwnPropertyCount(), members) << "members are attached once";
    EXPECT_EQ(first->GetOwnProperties(), OptionsList::GetMetaClass()->GetOwnProperties());
    // Names are looked up with their namespace, and the result must be the same class object, not
    // an equal one.
    EXPECT_EQ(ZUN::Metadata::FindClass("DataView::Point3"), Point3::GetMetaClass()) << "registered at start-up";
    EXPECT_EQ(ZUN::Metadata::FindClass("DataView::StageItemModel"), StageItemModel::GetMetaClass());
}

TEST(OptionRecords, AnOptionListReachesItsEntriesThroughOption)
{
    const ZUN::Metadata::Property* option = OptionsList::GetMetaClass()->FindProperty("Option");
    ASSERT_NE(option, nullptr);
    // The entry's class is compared by address, so properties found on Option's own class also
    // work on entries reached through the list.
    ASSERT_EQ(option->psStruct, Option::GetMetaClass());
    EXPECT_EQ(option->psStruct->GetOwnPropertyCount(), 3) << "the entry's class is complete";

    OptionsList list;
    EXPECT_EQ(option->GetElementCount(&list), 0u) << "an empty list";
    // Resizing through the property changes the real array. It has to come before the writes
    // below, since slot 2 exists once there are three entries.
    ASSERT_TRUE(option->Resize(&list, 3));
    EXPECT_EQ(list.Option.Count(), 3u);
    list.Option[2].SortIndex = 42;
    list.Option[2].Value.SetInt(7);
    // The element address comes back untyped. It must be the entry itself, because it becomes the
    // owner passed to the SortIndex property in the next step.
    const auto* entry = static_cast<const Option*>(option->GetElementAddress(&list, 2));
    ASSERT_EQ(entry, &list.Option[2]);
    const ZUN::Metadata::Property* sort = Option::GetMetaClass()->FindProperty("SortIndex");
    EXPECT_EQ(sort->GetText(entry), "42");

    // The value is reached as a member, but nothing converts it to or from text.
    const ZUN::Metadata::Property* value = Option::GetMetaClass()->FindProperty("Value");
    // A member that is not an array is addressed as its own element 0.
    EXPECT_EQ(value->GetElementAddress(&list.Option[2], 0), &list.Option[2].Value);
    EXPECT_EQ(value->GetText(entry), "");
    // A refused conversion must leave the old value in place: the entry still holds 7, not 9.
    EXPECT_FALSE(value->SetFromText(&list.Option[2], 0, "9"));
    EXPECT_EQ(list.Option[2].Value.GetInt(), 7);
}

TEST(OptionRecords, TheContentListShowsItsWholeCapacityWhateverItsCount)
{
    const ZUN::Metadata::Property* items = DLCLoadInfoList::GetMetaClass()->FindProperty("List");
    ASSERT_NE(items, nullptr);
    DLCLoadInfoList list;
    // The counts run from empty through exactly full to 40, which is beyond the array. The element
    // count comes from the declared length, so a reader that wants the used entries has to look at
    // NumItems itself.
    for (int32_t count : {0, 3, 16, 40}) {
        list.NumItems = count;
        EXPECT_EQ(items->GetElementCount(&list), 16u) << count;
    }
    EXPECT_FALSE(items->Resize(&list, 4)) << "a fixed array keeps its size";
    // Index 15 is the last of the 16 slots; index 16 gives null instead of an address past the
    // array.
    EXPECT_EQ(items->GetElementAddress(&list, 15), &list.List[15]);
    EXPECT_EQ(items->GetElementAddress(&list, 16), nullptr);
    const ZUN::Metadata::Property* name = DLCLoadInfo::GetMetaClass()->FindProperty("Name");
    // The plain text is widened into the UTF-16 buffer. Its 13 characters fit the 64 available,
    // and the comparison below reads up to the terminator.
    ASSERT_TRUE(name->SetFromText(&list.List[1], 0, "Mountain pack"));
    EXPECT_EQ(std::u16string(list.List[1].Name), u"Mountain pack");
}
