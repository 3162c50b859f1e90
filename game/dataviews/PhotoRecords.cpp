// The photo, photo mode and ghost records as the menus see them: members in the order the
// pages list them, none saved, no instancer, no actions.
#include "game/dataviews/PhotoRecords.h"

#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/MetadataTexture.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"

namespace DataView {

// The quoted string is the name the member is registered under, separate from the C++ field.
// Renaming a field means changing the pointer beside it, and the compiler will not notice if the
// string no longer agrees.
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

// The single member is registered as "Photo", the same word as its element type, so inside this
// struct the name means the array and not the record.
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

// These are the members the two fill functions below write. A member added here needs a value in
// both, or an entry may show its default.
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

// Car, category and time are held as finished text, which FillFromPhantom prepares from the
// ghost's header.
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

namespace DataView {

namespace {

// A null header and a slot not in use count as the same thing. Callers test this before they read
// anything else from the header.
bool IsStored(const GameData::PhantomDataSlots::Header* ghost) { return ghost && ghost->m_bUsed; }

// Turns a text entry into a narrow string by looking up its wide text and converting that. With no
// texts manager the conversion is handed a null pointer.
ZUN::TString Shown(TextLib::TextEntry entry)
{
    PlixTextsManager* texts = GetPlixTextsManager();
    const char16_t* text = texts ? texts->GetText(entry) : nullptr;
    return ZUN::ConstructNarrowFromWide(text);
}

} // namespace

// Writes every registered member, so nothing from an earlier use of the entry remains.
void PhantomDataList::FillNoGhostEntry(PhantomData& entry)
{
    entry.BarIcon = "Ghost_dis";
    entry.Description = TextLib::TextEntry("GHOST_NONE", 0);
    entry.BalloonText = TextLib::TextEntry("NONE", 0);
    // This row can be enabled although it holds no data: having no ghost is a valid choice, unlike
    // an empty ghost slot, which FillGhostEntry disables.
    entry.ShowEnabled = true;
    entry.ContainsData = false;
    entry.ShowPreview = false;
    entry.BitmapCar = nullptr;
    entry.BitmapPreview = nullptr;
    entry.RaceTime = 0.0f;
    entry.PlayerText = TextLib::TextEntry("EMPTY_STRING", 1);
    entry.CarName = TextLib::TextEntry("EMPTY_STRING", 0);
}

// Slot 0 is the player's own ghost and any other value is treated as a downloaded one. The labels
// depend on the slot alone, the remaining contents on whether a ghost is stored.
void PhantomDataList::FillGhostEntry(PhantomData& entry, const ZUN::CObjectId& rally, int32_t slot,
                                     const GameData::PhantomDataSlots::Header* ghost, bool smallBrand)
{
    const bool stored = IsStored(ghost);
    // The three flags always agree here, so an empty slot is disabled, reports no data and shows
    // no preview.
    entry.ShowEnabled = entry.ContainsData = entry.ShowPreview = stored;
    const bool own = slot == 0;
    entry.BarIcon = own ? "ghost" : "down_ghost";
    entry.BalloonText = TextLib::TextEntry(own ? "PLAYER_GHOST" : "DOWNLOADED_GHOST", 0);
    entry.Description = TextLib::TextEntry(own ? "GHOST_MY" : "GHOST_DOWNLOADED", 0);
    // Both images are cleared before the lookups, so a vehicle, manufacturer or rally that is not
    // found leaves no picture instead of an old one.
    entry.BitmapCar = nullptr;
    entry.BitmapPreview = nullptr;
    if (!stored) {
        entry.RaceTime = 0.0f;
        entry.PlayerText = TextLib::TextEntry("EMPTY_STRING", 1);
        // Leaving here is what protects the rest of the method, which reads the header without
        // another check and would fail on a null one.
        return;
    }
    const DB::Manufacturer* maker = nullptr;
    // The header stores only a vehicle hash, so the brand image takes two lookups: hash to
    // vehicle, then vehicle to manufacturer. If either fails, maker stays null and the image stays
    // cleared.
    if (const DB::Vehicle* vehicle = DB::FindVehicle(ghost->VehicleHash)) {
        maker = DB::FindManufacturer(vehicle->m_oManufacturer);
        entry.CarName = vehicle->m_Texts;
    }
    if (maker) entry.BitmapCar = (smallBrand ? maker->m_szBrandTextureName : maker->m_szBrandTextureNameBig).c_str();
    // The preview comes from the rally passed in, not from the ghost, so the caller must pass the
    // rally the ghost belongs to.
    if (const DB::Rally* record = DB::FindRally(rally)) entry.BitmapPreview = record->m_szPreview.c_str();
    if (own) {
        // The own ghost shows the pilot name from its header as literal text. The entry is reset
        // first so that it starts from a default one; a downloaded ghost shows a fixed dictionary
        // text instead of a name.
        entry.PlayerText = TextLib::TextEntry();
        entry.PlayerText.SetText(std::u16string_view(ghost->PilotName));
    } else {
        entry.PlayerText = TextLib::TextEntry("ONLINE_GHOST", 0);
    }
    entry.RaceTime = ghost->VehicleResults.fRaceTime;
}

// Rebuilds the list with a fixed layout: row 0 is no ghost, row 1 the own ghost and row 2 the
// downloaded one. A ghost's slot is its row minus one, so row 2 is filled as slot 1. Either header
// may be null.
void PhantomDataList::Fill(PhantomDataList& list, const ZUN::CObjectId& rally,
                           const GameData::PhantomDataSlots::Header* ownGhost,
                           const GameData::PhantomDataSlots::Header* downloadedGhost, bool smallBrand)
{
    list.Phantoms.Clear();
    for (int i = 0; i < 3; ++i) list.Phantoms.EmplaceBack();
    // Guards the indexing below in case the array did not grow to three entries; the list then
    // stays short and its entries unfilled.
    if (list.Phantoms.Count() < 3) return;
    FillNoGhostEntry(list.Phantoms[0]);
    FillGhostEntry(list.Phantoms[1], rally, 0, ownGhost, smallBrand);
    FillGhostEntry(list.Phantoms[2], rally, 1, downloadedGhost, smallBrand);
}

void UploadData::FillFromPhantom(UploadData& upload, const GameData::PhantomDataSlots::Header* ghost)
{
    // Without a stored ghost the record is left as it was, so earlier contents remain.
    if (!IsStored(ghost)) return;
    const DB::Vehicle* vehicle = DB::FindVehicle(ghost->VehicleHash);
    // The category is reached through the vehicle, so an unknown vehicle leaves both texts empty,
    // while an unknown category empties only its own. The race time is filled in either case.
    const DB::Category* category = vehicle ? DB::FindCategory(vehicle->m_oCategory) : nullptr;
    upload.Car = vehicle ? Shown(vehicle->m_Texts) : ZUN::TString();
    upload.Category = category ? Shown(category->m_Name) : ZUN::TString();
    TextLib::TextEntry time;
    // The time is formatted into a temporary text entry first, because Shown works on entries and
    // not on numbers.
    TextLib::TextEntry::SetRaceTime(time, ghost->VehicleResults.fRaceTime, 2, "TIME_FORMAT_2");
    upload.RaceTime = Shown(time);
}

} // namespace DataView
