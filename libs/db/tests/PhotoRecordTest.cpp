// The player's shared-photo record: the table's fields at a new photo's values, what a
// reset forgets and keeps, and when another photo may be stored.
#include <gtest/gtest.h>

#include "libs/db/OnlineConfig.h"
#include "libs/db/PhotoRecord.h"

namespace {

using ZUN::GVariant;

TEST(PhotoRecord, ItHoldsThePhotoTablesFieldsInStorageOrderAtANewPhotosValues)
{
    const DB::PhotoRecord record;
    // The comparison is between whole vectors, so the order counts as much as the names. A field
    // added to the table has to be added here at its place, and to the count of ten that the reset
    // test expects.
    const std::vector<ZUN::TString> names{"recordid",      "ownerid",    "STAT_NICK", "STAT_IMAGE_CLIP",
                                          "STAT_IMAGE_THUMB", "STAT_CREATION", "STAT_PILOT", "STAT_CAR",
                                          "STAT_LOCATION", "STAT_IMAGE_THUMB.size"};
    EXPECT_EQ(record.GetFieldNames(), names);
    ASSERT_EQ(record.GetColumns().size(), names.size());
    for (const ZUN::TString& name : names) {
        const GVariant* value = record.GetColumnValue(name);
        ASSERT_NE(value, nullptr) << name;
        // The nick starts as empty text and the creation time as a fixed calendar time. The other
        // eight fields, the image clip and location included, start as the integer 0.
        if (name == "STAT_NICK") {
            EXPECT_TRUE(value->IsText());
            EXPECT_TRUE(value->GetString().empty());
        } else if (name == "STAT_CREATION") {
            EXPECT_EQ(value->GetCalendarTime(), DB::PhotoRecord::kNoCreationTime) << "1900-01-01 00:00:00";
        } else {
            EXPECT_EQ(value->GetInt(), 0) << name;
        }
    }
    // A limit of -1 stands for a limit nobody has set. No photo is stored at this point, yet
    // another one is refused, so an unset limit must not be taken for an unlimited one.
    EXPECT_EQ(record.GetRecordLimit(), -1);
    EXPECT_FALSE(record.IsSearched());
    EXPECT_EQ(record.GetFoundCount(), 0u);
    EXPECT_FALSE(record.CanStoreAnother()) << "the limit is not known yet";
}

TEST(PhotoRecord, AnotherPhotoFitsOnlyBelowTheLimitAndAResetForgetsTheSearchButNotTheUploadChoice)
{
    DB::PhotoRecord record;
    record.SetRecordLimit(2);
    EXPECT_TRUE(record.CanStoreAnother());
    // Only the record id is given. The row's other fields take the new photo's values, which the
    // check of row 0's creation time below relies on.
    record.AppendRecordFrom({{"recordid", GVariant::FromInt(11)}});
    EXPECT_TRUE(record.CanStoreAnother());
    record.AppendRecordFrom({{"recordid", GVariant::FromInt(12)}, {"STAT_NICK", GVariant::FromText("Driver")}});
    EXPECT_EQ(record.GetFoundCount(), 2u);
    EXPECT_FALSE(record.CanStoreAnother()) << "two of two";
    ASSERT_NE(record.GetFieldValue(1, "STAT_NICK"), nullptr);
    EXPECT_EQ(record.GetFieldValue(1, "STAT_NICK")->GetString(), "Driver");
    EXPECT_EQ(record.GetFieldValue(0, "STAT_CREATION")->GetCalendarTime(), DB::PhotoRecord::kNoCreationTime);

    // The search flag and the upload target are both set before the reset, so the checks after it
    // can tell what is forgotten from what is kept.
    record.SetSearched();
    record.SetUploadTarget(true, "photo_0003");
    record.Reset();
    EXPECT_FALSE(record.IsSearched());
    EXPECT_EQ(record.GetRecordLimit(), -1);
    EXPECT_EQ(record.GetFoundCount(), 0u);
    EXPECT_EQ(record.GetColumns().size(), 10u) << "the fields stay";
    EXPECT_TRUE(record.IsOverwrite());
    EXPECT_EQ(record.GetUploadImageName(), "photo_0003");
    // Since the reset leaves the upload choice alone, setting the target again is what clears it
    // here.
    record.SetUploadTarget(false, "");
    EXPECT_FALSE(record.IsOverwrite());
    EXPECT_TRUE(record.GetUploadImageName().empty());
}

TEST(PhotoRecord, TheOnlineConfigurationsResetForgetsThePlayersPhotos)
{
    DB::OnlineConfig config;
    config.m_PhotoRecord.SetRecordLimit(4);
    config.m_PhotoRecord.SetSearched();
    config.m_PhotoRecord.AppendRecordFrom({{"recordid", GVariant::FromInt(1)}});
    // The record is reset only through the configuration that owns it, which shows that the
    // configuration's reset reaches this member.
    config.Reset();
    EXPECT_FALSE(config.m_PhotoRecord.IsSearched());
    EXPECT_EQ(config.m_PhotoRecord.GetRecordLimit(), -1);
    EXPECT_EQ(config.m_PhotoRecord.GetFoundCount(), 0u);
}

} // namespace
