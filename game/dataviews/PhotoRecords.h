// The records of the photo gallery, the photo mode with its effect presets, the ghost
// choice and a ghost's upload.
#pragma once
#include <cstdint>

#include "game/dataviews/DataViewStates.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

namespace ZUN {
class ITexture;
}

namespace DataView {

// A saved photo as the gallery lists it: its icon and big picture, with their loading state.
struct Photo {
    ZUN::CObjectId Key;
    char Icon[64] = {};
    TextLib::TextEntry CarName;
    TextLib::TextEntry RallyName;
    TextLib::TextEntry CorruptedText;
    TextLib::TextEntry DriverName;
    TextLib::TextEntry Date;
    bool JustLoaded = false;
    bool JustUnloaded = false;
    bool JustDeleted = false;
    bool Loaded = false;
    bool Corrupted = false;
    ZUN::ITexture* Preview = nullptr;
    ItemState State = DEFAULT;
    char BigIcon[64] = {};
    bool BigJustLoaded = false;
    bool BigJustUnloaded = false;
    bool BigLoaded = false;
    ZUN::ITexture* BigTexture = nullptr;
    ZUN_METADATA_DECLARE(Photo);
};

struct PhotoList {
    ZUN::CGrowableArray<DataView::Photo> Photo;
    ZUN_METADATA_DECLARE(PhotoList);
};

// The photo mode's switches, step, camera and counts.
struct PhotoMode {
    bool LockInputCommands = false;
    bool LockCamera = false;
    bool CenterCar = false;
    bool IsInCockpit = false;
    bool ShowCameraOptions = false;
    bool ShowAfxOptions = false;
    // The current effect preset's index in the published preset list (not reflected).
    int32_t PresetIndex = 0;
    PhotoModeState State = eAIMING_CAMERA;
    bool RefreshOnlyCameraInfo = false;
    float CameraPitch = 0.0f;
    float CameraYaw = 0.0f;
    float CameraRoll = 0.0f;
    float CameraHeight = 0.0f;
    float CameraZoom = 0.0f;
    int32_t NumPhotos = 0;
    int32_t NumMaxPhotos = 0;
    // Whether a photo or a preset may be saved now (not reflected).
    bool SaveAllowed = false;
    int32_t NumColorPresets = 0;
    int32_t NumVignettingPresets = 0;
    ZUN_METADATA_DECLARE(PhotoMode);
};

// A photo effect preset.
struct PhotoAfxPreset {
    ZUN::CObjectId Key;
    TextLib::TextEntry Name;
    int32_t Contrast = 0;
    int32_t Saturation = 0;
    int32_t ColorSetting = 0;
    int32_t Vignetting = 0;
    int32_t Gamma = 0;
    int32_t MotionBlur = 0;
    int32_t Exposition = 0;
    int32_t CustomValue1 = 0;
    int32_t CustomValue2 = 0;
    int32_t CustomValue3 = 0;
    int32_t CustomValue4 = 0;
    int32_t CustomValue5 = 0;
    ZUN_METADATA_DECLARE(PhotoAfxPreset);
};

struct PhotoAfxPresetList {
    ZUN::CGrowableArray<DataView::PhotoAfxPreset> Preset;
    ZUN_METADATA_DECLARE(PhotoAfxPresetList);
};

// A ghost the player may race against.
struct PhantomData {
    bool ShowEnabled = false;
    bool ContainsData = false;
    bool ShowPreview = false;
    const char* BitmapCar = nullptr;
    const char* BitmapPreview = nullptr;
    TextLib::TextEntry PlayerText;
    TextLib::TextEntry CarName;
    float RaceTime = 0.0f;
    const char* BarIcon = nullptr;
    TextLib::TextEntry BalloonText;
    TextLib::TextEntry Description;
    ZUN_METADATA_DECLARE(PhantomData);
};

// The ghost list of the pages that offer ghosts: entry 0 no ghost, 1 the player's own
// ghost (slot 0), 2 the downloaded ghost (slot 1). The fillers take the slots' records as
// the ghost module gives them (null: an empty slot).
struct PhantomDataList {
    ZUN::CGrowableArray<DataView::PhantomData> Phantoms;

    // Exactly the three entries, afresh. `rally`: the chosen rally, whose preview the ghost
    // entries show; `smallBrand`: the car maker's small brand picture rather than the big.
    static void Fill(PhantomDataList& list, const ZUN::CObjectId& rally,
                     const GameData::PhantomDataSlots::Header* ownGhost,
                     const GameData::PhantomDataSlots::Header* downloadedGhost, bool smallBrand);
    static void FillNoGhostEntry(PhantomData& entry);
    // `slot`: 0 the player's own ghost, 1 the downloaded one.
    static void FillGhostEntry(PhantomData& entry, const ZUN::CObjectId& rally, int32_t slot,
                               const GameData::PhantomDataSlots::Header* ghost, bool smallBrand);

    ZUN_METADATA_DECLARE(PhantomDataList);
};

// What a ghost upload names: car, category and time, as texts.
struct UploadData {
    ZUN::TString Car;
    ZUN::TString Category;
    ZUN::TString RaceTime;

    // The car, its category and the time of a stored ghost, as the texts show them;
    // nothing changes for an empty slot (null or unused).
    static void FillFromPhantom(UploadData& upload, const GameData::PhantomDataSlots::Header* ghost);

    ZUN_METADATA_DECLARE(UploadData);
};
} // namespace DataView
