// The photo, photo mode and ghost records as views reach them: every member in its order
// and kind, the two state enumerations through their members, and the upload's texts.
#include "game/dataviews/PhotoRecords.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"

using namespace dataviewtest;
using namespace DataView;

// Holds the photo, photo mode, preset, ghost and upload records to written-out member tables, then
// converts texts through properties of real objects. Conversion goes by a member's value class or
// enumeration, so the later tests set a member from text and read back either the member or its
// text. Enumerators are matched by their exact names, and two of their numbers are pinned as well.
TEST(PhotoRecords, EachRecordListsItsMembersInOrderWithTheirKinds)
{
    // The two textures name a struct class but no value class, and their last flag marks them as
    // held by pointer, unlike the records embedded whole elsewhere.
    ExpectRecord<Photo>("DataView::Photo", {Id("Key"), Chars("Icon", 64), Text("CarName"), Text("RallyName"), Text("CorruptedText"), Text("DriverName"), Text("Date"), Bool("JustLoaded"), Bool("JustUnloaded"), Bool("JustDeleted"), Bool("Loaded"), Bool("Corrupted"), {"Preview", 8, "ITexture2d", nullptr, true}, State("State"), Chars("BigIcon", 64), Bool("BigJustLoaded"), Bool("BigJustUnloaded"), Bool("BigLoaded"), {"BigTexture", 8, "ITexture2d", nullptr, true}});
    ExpectRecord<PhotoList>("DataView::PhotoList", {Growable("Photo", "DataView::Photo")});
    // State here has a different enumeration from Photo's member of the same name, hence the other
    // helper.
    ExpectRecord<PhotoMode>("DataView::PhotoMode", {Bool("LockInputCommands"), Bool("LockCamera"), Bool("CenterCar"), Bool("IsInCockpit"), Bool("ShowCameraOptions"), Bool("ShowAfxOptions"), PhotoState("State"), Bool("RefreshOnlyCameraInfo"), Float("CameraPitch"), Float("CameraYaw"), Float("CameraRoll"), Float("CameraHeight"), Float("CameraZoom"), Int("NumPhotos"), Int("NumMaxPhotos"), Int("NumColorPresets"), Int("NumVignettingPresets")});
    ExpectRecord<PhotoAfxPreset>("DataView::PhotoAfxPreset", {Id("Key"), Text("Name"), Int("Contrast"), Int("Saturation"), Int("ColorSetting"), Int("Vignetting"), Int("Gamma"), Int("MotionBlur"), Int("Exposition"), Int("CustomValue1"), Int("CustomValue2"), Int("CustomValue3"), Int("CustomValue4"), Int("CustomValue5")});
    ExpectRecord<PhotoAfxPresetList>("DataView::PhotoAfxPresetList", {Growable("Preset", "DataView::PhotoAfxPreset")});
    ExpectRecord<PhantomData>("DataView::PhantomData", {Bool("ShowEnabled"), Bool("ContainsData"), Bool("ShowPreview"), StringPointer("BitmapCar"), StringPointer("BitmapPreview"), Text("PlayerText"), Text("CarName"), Float("RaceTime"), StringPointer("BarIcon"), Text("BalloonText"), Text("Description")});
    ExpectRecord<PhantomDataList>("DataView::PhantomDataList", {Growable("Phantoms", "DataView::PhantomData")});
    // Car and Category name GString just as their struct, while RaceTime names it as value class
    // too. The upload test below expects both forms to convert alike.
    ExpectRecord<UploadData>("DataView::UploadData", {{"Car", 8, "GString", nullptr}, {"Category", 8, "GString", nullptr}, {"RaceTime", 8, "GString", "GString"}});
}

TEST(PhotoRecords, StatesConvertThroughTheirMembers)
{
    Photo photo;
    ASSERT_TRUE(Photo::GetMetaClass()->FindProperty("State")->SetFromText(&photo, 0, "LOCKED"));
    EXPECT_EQ(photo.State, LOCKED);
    // The number is checked besides the name, so inserting an enumerator before LOCKED fails here.
    EXPECT_EQ(int32_t(photo.State), 4);
    PhotoMode mode;
    const ZUN::Metadata::Property* state = PhotoMode::GetMetaClass()->FindProperty("State");
    // The enumerator's prefix is part of the text. This direction goes from text to value, and the
    // check after the assignment below goes back from value to text.
    ASSERT_TRUE(state->SetFromText(&mode, 0, "eSNAPSHOT"));
    EXPECT_EQ(int32_t(mode.State), 2);
    mode.State = eAFTER_EFFECTS;
    EXPECT_EQ(state->GetText(&mode), "eAFTER_EFFECTS");
}

TEST(PhotoRecords, UploadTextsTakeTheirValueClassFromTheMemberClass)
{
    UploadData upload;
    for (const char* name : {"Car", "Category", "RaceTime"}) {
        SCOPED_TRACE(name);
        const ZUN::Metadata::Property* p = UploadData::GetMetaClass()->FindProperty(name);
        ASSERT_NE(p, nullptr);
        // For Car and Category the value class has to come from the struct class, as their table
        // entries name no other. Without it there would be nothing to convert the text with.
        ASSERT_NE(p->GetValueClass(), nullptr);
        EXPECT_STREQ(p->GetValueClass()->GetName(), "GString");
        ASSERT_TRUE(p->SetFromText(&upload, 0, "CAR_ARDENA_A1"));
        EXPECT_EQ(p->GetText(&upload), "CAR_ARDENA_A1");
    }
    // The class behind the texture pointer is the registered one, found by its plain name without
    // a namespace.
    EXPECT_EQ(ZUN::Metadata::FindClass("ITexture2d"), Photo::GetMetaClass()->FindProperty("Preview")->psStruct);
}
