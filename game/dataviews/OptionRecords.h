// The records of the option pages: game, audio and on-screen information options, the
// wheel calibration and controller pages, the options menu buttons, the generic option
// lists behind option switches, the content-loading list, the game manual, the loading
// screen's flags and the co-driver's message.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/Variant.h"

namespace DataView {

// One entry of an option switch: its value, its text and where it sorts.
struct Option {
    ZUN::GVariant Value;
    TextLib::TextEntry Name;
    int32_t SortIndex = 0;
    ZUN_METADATA_DECLARE(Option);
};

struct OptionsList {
    ZUN::CGrowableArray<DataView::Option> Option;
    ZUN_METADATA_DECLARE(OptionsList);
};

struct OptionsButtonState {
    bool Visible = false;
    bool Enabled = false;
    ZUN_METADATA_DECLARE(OptionsButtonState);
};

struct OptionsButtonStateList {
    ZUN::CGrowableArray<OptionsButtonState> Buttons;
    ZUN_METADATA_DECLARE(OptionsButtonStateList);
};

struct AudioOptions {
    int32_t MenuSfxVolume = 0;
    int32_t RaceSfxVolume = 0;
    int32_t MusicVolume = 0;
    int32_t CodriverVolume = 0;
    int32_t CodriverTiming = 0;
    ZUN_METADATA_DECLARE(AudioOptions);
};

// The on-screen information switches.
struct VideoOptions {
    bool RallyInfo = false;
    int32_t DirectionalAssistance = 0;
    bool StageTime = false;
    bool SplitTimesBar = false;
    bool OpponentGaps = false;
    bool DamageIndicator = false;
    bool Gauge = false;
    bool SpeedUnit = false;
    bool Semaphore = false;
    bool YourGap = false;
    bool RewindEffectBar = false;
    ZUN_METADATA_DECLARE(VideoOptions);
};

struct GameOptions {
    ZUN::CObjectId DrivingStyle;
    bool BreakingHelp = false;
    int32_t BrakingAssistance = 0;
    bool ESC = false;
    bool TractionHelp = false;
    bool AutomaticTransmission = false;
    int32_t OpponentsLevel = 0;
    int32_t DamageMultiplier = 0;
    int32_t RewindEffect = 0;
    bool LookToApex = false;
    ZUN_METADATA_DECLARE(GameOptions);
};

struct WheelOptions {
    int32_t AccDeadzone = 0;
    int32_t AccSensitivity = 0;
    int32_t BrakeDeadzone = 0;
    int32_t BrakeSensitivity = 0;
    int32_t SteeringLinearity = 0;
    int32_t SteeringDeadzone = 0;
    ZUN_METADATA_DECLARE(WheelOptions);
};

// The wheel calibration page: the settings, the live pedal and steering inputs and the
// response curve drawn from them. The icon texts belong to the icon tables.
struct WheelOptionsInputInfo {
    bool IsDirty = false;
    bool IsResetting = false;
    bool WasDirty = false;
    DataView::WheelOptions WheelOptions;
    const char* IconLibrary = nullptr;
    const char* ControllerIconName = nullptr;
    const char* AccelIcon = nullptr;
    const char* BrakeIcon = nullptr;
    float AccelInput = 0.0f;
    float BrakeInput = 0.0f;
    float SteeringLeftInput = 0.0f;
    float SteeringRightInput = 0.0f;
    float CurrentCurvePosition = 0.0f;
    ZUN::CGrowableArray<float> CurvePoints;
    int32_t NumCurvePoints = 0;
    bool RefreshCurve = false;
    bool RefreshCurveDot = false;
    ZUN_METADATA_DECLARE(WheelOptionsInputInfo);
};

struct ControllerInputAction {
    char ButtonIcon[64] = {};
    char ButtonText[64] = {};
    char ActionText[64] = {};
    int16_t ActionTextRow = 0;
    char ActionDescription[256] = {};
    int16_t ActionDescriptionRow = 0;
    int32_t ActionID = 0;
    bool IsAssignable = false;
    ZUN_METADATA_DECLARE(ControllerInputAction);
};

struct ControllerDeviceInfo {
    char16_t DeviceName[64] = {};
    int32_t DeviceIndex = 0;
    int32_t DeviceSlot = 0;
    char DeviceNameTextEntry[64] = {};
    int16_t DeviceNameTextEntryRow = 0;
    bool IsWheel = false;
    ZUN_METADATA_DECLARE(ControllerDeviceInfo);
};

struct ControllerInputInfo {
    bool IsEditing = false;
    bool WasEditing = false;
    int32_t EditingRow = 0;
    int32_t InputMode = 0;
    char IconLibrary[64] = {};
    char ControllerIconLibrary[64] = {};
    char ControllerIconName[64] = {};
    ZUN::CGrowableArray<ControllerInputAction> InputActions;
    int32_t CurrentDeviceIndex = 0;
    int32_t LastSavedDeviceIndex = 0;
    bool IsCurrentDeviceWheel = false;
    ZUN::CGrowableArray<ControllerDeviceInfo> ConnectedDevices;
    bool IsDirty = false;
    bool WasDirty = false;
    ZUN_METADATA_DECLARE(ControllerInputInfo);
};

// A downloadable-content package as the loading dialog lists it.
struct DLCLoadInfo {
    char16_t Name[64] = {};
    bool Corrupt = false;
    ZUN_METADATA_DECLARE(DLCLoadInfo);
};

struct DLCLoadInfoList {
    static constexpr size_t kCapacity = 16;
    DLCLoadInfo List[kCapacity] = {};
    // How many of the entries are in use; the list itself always shows all of them.
    int32_t NumItems = 0;
    ZUN_METADATA_DECLARE(DLCLoadInfoList);
};

struct GameManualPage {
    const char* PageDDS = nullptr;
    int32_t PageNumber = 0;
    ZUN_METADATA_DECLARE(GameManualPage);
};

struct GameManual {
    ZUN::CGrowableArray<GameManualPage> Pages;
    ZUN_METADATA_DECLARE(GameManual);
};

struct Loading {
    bool AutoProceed = false;
    bool ShowTips = false;
    bool SoundsEnabled = false;
    bool RandomBackground = false;
    // Read by the loading page directly, not through the class.
    int32_t m_iInfoPageCount = 0;
    uint8_t m_bBrowsable = 0;
    ZUN_METADATA_DECLARE(Loading);
};

struct CoDriverMessage {
    TextLib::TextEntry Title;
    TextLib::TextEntry Text;
    bool IsMale = false;
    ZUN_METADATA_DECLARE(CoDriverMessage);
};

// Registered at start-up; no page holds one.
struct Point3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    ZUN_METADATA_DECLARE(Point3);
};

// Registered at start-up; no page holds one.
struct StageItemModel {
    TextLib::TextEntry Label;
    ZUN_METADATA_DECLARE(StageItemModel);
};

} // namespace DataView
