// The photo, photo mode and ghost records as the menus see them: members in the order the
// pages list them, none saved, no instancer, no actions.
#include "game/dataviews/PhotoRecords.h"

#include "libs/genericlib/MetadataTexture.h"

namespace DataView {

ZUN_METADATA_DEFINE(Photo, "DataView::Photo")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Photo::Key);
    c.Member("Icon", &Photo::Icon);
    c.Member("CarName", &Photo::CarName);
    c.Member("RallyName", &Photo::RallyName);
    c.Member("CorruptedText", &Photo::CorruptedText);
    c.Member("DriverName", &Photo::DriverName);
    c.Member("Date", &Photo::Date);
    c.Member("JustLoaded", &Photo::JustLoaded);
    c.Member("JustUnloaded", &Photo::JustUnloaded);
    c.Member("JustDeleted", &Photo::JustDeleted);
    c.Member("Loaded", &Photo::Loaded);
    c.Member("Corrupted", &Photo::Corrupted);
    c.Member("Preview", &Photo::Preview);
    c.Member("State", &Photo::State);
    c.Member("BigIcon", &Photo::BigIcon);
    c.Member("BigJustLoaded", &Photo::BigJustLoaded);
    c.Member("BigJustUnloaded", &Photo::BigJustUnloaded);
    c.Member("BigLoaded", &Photo::BigLoaded);
    c.Member("BigTexture", &Photo::BigTexture);
}

ZUN_METADATA_DEFINE(PhotoList, "DataView::PhotoList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Photo", &PhotoList::Photo);
}

ZUN_METADATA_DEFINE(PhotoMode, "DataView::PhotoMode")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("LockInputCommands", &PhotoMode::LockInputCommands);
    c.Member("LockCamera", &PhotoMode::LockCamera);
    c.Member("CenterCar", &PhotoMode::CenterCar);
    c.Member("IsInCockpit", &PhotoMode::IsInCockpit);
    c.Member("ShowCameraOptions", &PhotoMode::ShowCameraOptions);
    c.Member("ShowAfxOptions", &PhotoMode::ShowAfxOptions);
    c.Member("State", &PhotoMode::State);
    c.Member("RefreshOnlyCameraInfo", &PhotoMode::RefreshOnlyCameraInfo);
    c.Member("CameraPitch", &PhotoMode::CameraPitch);
    c.Member("CameraYaw", &PhotoMode::CameraYaw);
    c.Member("CameraRoll", &PhotoMode::CameraRoll);
    c.Member("CameraHeight", &PhotoMode::CameraHeight);
    c.Member("CameraZoom", &PhotoMode::CameraZoom);
    c.Member("NumPhotos", &PhotoMode::NumPhotos);
    c.Member("NumMaxPhotos", &PhotoMode::NumMaxPhotos);
    c.Member("NumColorPresets", &PhotoMode::NumColorPresets);
    c.Member("NumVignettingPresets", &PhotoMode::NumVignettingPresets);
}

ZUN_METADATA_DEFINE(PhotoAfxPreset, "DataView::PhotoAfxPreset")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &PhotoAfxPreset::Key);
    c.Member("Name", &PhotoAfxPreset::Name);
    c.Member("Contrast", &PhotoAfxPreset::Contrast);
    c.Member("Saturation", &PhotoAfxPreset::Saturation);
    c.Member("ColorSetting", &PhotoAfxPreset::ColorSetting);
    c.Member("Vignetting", &PhotoAfxPreset::Vignetting);
    c.Member("Gamma", &PhotoAfxPreset::Gamma);
    c.Member("MotionBlur", &PhotoAfxPreset::MotionBlur);
    c.Member("Exposition", &PhotoAfxPreset::Exposition);
    c.Member("CustomValue1", &PhotoAfxPreset::CustomValue1);
    c.Member("CustomValue2", &PhotoAfxPreset::CustomValue2);
    c.Member("CustomValue3", &PhotoAfxPreset::CustomValue3);
    c.Member("CustomValue4", &PhotoAfxPreset::CustomValue4);
    c.Member("CustomValue5", &PhotoAfxPreset::CustomValue5);
}

ZUN_METADATA_DEFINE(PhotoAfxPresetList, "DataView::PhotoAfxPresetList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Preset", &PhotoAfxPresetList::Preset);
}

ZUN_METADATA_DEFINE(PhantomData, "DataView::PhantomData")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("ShowEnabled", &PhantomData::ShowEnabled);
    c.Member("ContainsData", &PhantomData::ContainsData);
    c.Member("ShowPreview", &PhantomData::ShowPreview);
    c.Member("BitmapCar", &PhantomData::BitmapCar);
    c.Member("BitmapPreview", &PhantomData::BitmapPreview);
    c.Member("PlayerText", &PhantomData::PlayerText);
    c.Member("CarName", &PhantomData::CarName);
    c.Member("RaceTime", &PhantomData::RaceTime);
    c.Member("BarIcon", &PhantomData::BarIcon);
    c.Member("BalloonText", &PhantomData::BalloonText);
    c.Member("Description", &PhantomData::Description);
}

ZUN_METADATA_DEFINE(PhantomDataList, "DataView::PhantomDataList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Phantoms", &PhantomDataList::Phantoms);
}

ZUN_METADATA_DEFINE(UploadData, "DataView::UploadData")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // These two take their value class from the member class.
    c.Member("Car", &UploadData::Car).pValueClass = nullptr;
    c.Member("Category", &UploadData::Category).pValueClass = nullptr;
    c.Member("RaceTime", &UploadData::RaceTime);
}
} // namespace DataView
