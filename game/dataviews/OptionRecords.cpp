// The option, input and manual records as the menus see them: members in the order the
// pages list them, none saved, no instancer (their holders make them), no actions.
#include "game/dataviews/OptionRecords.h"

#include "libs/genericlib/MetadataFixedArray.h"
#include "libs/genericlib/MetadataVariant.h"

namespace DataView {

// SortIndex is published as a value of its own, apart from the entry's place in a list. Describing
// it here sorts nothing.
ZUN_METADATA_DEFINE(Option, "DataView::Option")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Value", &Option::Value);
    c.Member("Name", &Option::Name);
    c.Member("SortIndex", &Option::SortIndex);
}

// In &OptionsList::Option the word means the list's member and not the record described above. The
// two share a name but are described separately.
ZUN_METADATA_DEFINE(OptionsList, "DataView::OptionsList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Option", &OptionsList::Option);
}

// Two separate members, so a button can be shown and still be disabled.
ZUN_METADATA_DEFINE(OptionsButtonState, "DataView::OptionsButtonState")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Visible", &OptionsButtonState::Visible);
    c.Member("Enabled", &OptionsButtonState::Enabled);
}

// The member is Buttons, in the plural, where OptionsList has the singular Option; a binding has
// to use the one that belongs to its list.
ZUN_METADATA_DEFINE(OptionsButtonStateList, "DataView::OptionsButtonStateList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Buttons", &OptionsButtonStateList::Buttons);
}

// Menu and race effects have a volume each, so a change to one leaves the other alone.
// CodriverTiming is the one member here that is not a volume.
ZUN_METADATA_DEFINE(AudioOptions, "DataView::AudioOptions")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("MenuSfxVolume", &AudioOptions::MenuSfxVolume);
    c.Member("RaceSfxVolume", &AudioOptions::RaceSfxVolume);
    c.Member("MusicVolume", &AudioOptions::MusicVolume);
    c.Member("CodriverVolume", &AudioOptions::CodriverVolume);
    c.Member("CodriverTiming", &AudioOptions::CodriverTiming);
}

// Besides the elements of the race display this record carries DirectionalAssistance and
// SpeedUnit, so pages find those two here and not in GameOptions.
ZUN_METADATA_DEFINE(VideoOptions, "DataView::VideoOptions")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("RallyInfo", &VideoOptions::RallyInfo);
    c.Member("DirectionalAssistance", &VideoOptions::DirectionalAssistance);
    c.Member("StageTime", &VideoOptions::StageTime);
    c.Member("SplitTimesBar", &VideoOptions::SplitTimesBar);
    c.Member("OpponentGaps", &VideoOptions::OpponentGaps);
    c.Member("DamageIndicator", &VideoOptions::DamageIndicator);
    c.Member("Gauge", &VideoOptions::Gauge);
    c.Member("SpeedUnit", &VideoOptions::SpeedUnit);
    c.Member("Semaphore", &VideoOptions::Semaphore);
    c.Member("YourGap", &VideoOptions::YourGap);
    c.Member("RewindEffectBar", &VideoOptions::RewindEffectBar);
}

// BreakingHelp and BrakingAssistance are two members in spite of their close names, and ESC is
// written in capitals. Pages refer to these texts, so a change of spelling has to be made on both
// sides.
ZUN_METADATA_DEFINE(GameOptions, "DataView::GameOptions")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("DrivingStyle", &GameOptions::DrivingStyle);
    c.Member("BreakingHelp", &GameOptions::BreakingHelp);
    c.Member("BrakingAssistance", &GameOptions::BrakingAssistance);
    c.Member("ESC", &GameOptions::ESC);
    c.Member("TractionHelp", &GameOptions::TractionHelp);
    c.Member("AutomaticTransmission", &GameOptions::AutomaticTransmission);
    c.Member("OpponentsLevel", &GameOptions::OpponentsLevel);
    c.Member("DamageMultiplier", &GameOptions::DamageMultiplier);
    // Not the same as RewindEffectBar, which is a member of VideoOptions.
    c.Member("RewindEffect", &GameOptions::RewindEffect);
    c.Member("LookToApex", &GameOptions::LookToApex);
}

// Accelerator and brake have a deadzone and a sensitivity each. Steering has a deadzone and a
// linearity instead, so there is no SteeringSensitivity to bind to.
ZUN_METADATA_DEFINE(WheelOptions, "DataView::WheelOptions")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("AccDeadzone", &WheelOptions::AccDeadzone);
    c.Member("AccSensitivity", &WheelOptions::AccSensitivity);
    c.Member("BrakeDeadzone", &WheelOptions::BrakeDeadzone);
    c.Member("BrakeSensitivity", &WheelOptions::BrakeSensitivity);
    c.Member("SteeringLinearity", &WheelOptions::SteeringLinearity);
    c.Member("SteeringDeadzone", &WheelOptions::SteeringDeadzone);
}

// Joins the wheel settings with the state of the page that edits them: change marks, icons,
// current inputs and the curve. IsDirty and WasDirty are both stored, so a reader can compare the
// two, and neither follows from the other by itself.
ZUN_METADATA_DEFINE(WheelOptionsInputInfo, "DataView::WheelOptionsInputInfo")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("IsDirty", &WheelOptionsInputInfo::IsDirty);
    c.Member("IsResetting", &WheelOptionsInputInfo::IsResetting);
    c.Member("WasDirty", &WheelOptionsInputInfo::WasDirty);
    // Names the member and not the record of the same name; the single settings are reached one
    // level further in.
    c.Member("WheelOptions", &WheelOptionsInputInfo::WheelOptions);
    c.Member("IconLibrary", &WheelOptionsInputInfo::IconLibrary);
    c.Member("ControllerIconName", &WheelOptionsInputInfo::ControllerIconName);
    c.Member("AccelIcon", &WheelOptionsInputInfo::AccelIcon);
    c.Member("BrakeIcon", &WheelOptionsInputInfo::BrakeIcon);
    c.Member("AccelInput", &WheelOptionsInputInfo::AccelInput);
    c.Member("BrakeInput", &WheelOptionsInputInfo::BrakeInput);
    // Left and right are two inputs and not one value with a sign, so a steering display has to
    // read both.
    c.Member("SteeringLeftInput", &WheelOptionsInputInfo::SteeringLeftInput);
    c.Member("SteeringRightInput", &WheelOptionsInputInfo::SteeringRightInput);
    c.Member("CurrentCurvePosition", &WheelOptionsInputInfo::CurrentCurvePosition);
    c.Member("CurvePoints", &WheelOptionsInputInfo::CurvePoints);
    // The number of points is published apart from CurvePoints, so whoever changes the points has
    // to bring this up to date as well.
    c.Member("NumCurvePoints", &WheelOptionsInputInfo::NumCurvePoints);
    c.Member("RefreshCurve", &WheelOptionsInputInfo::RefreshCurve);
    // A mark of its own, so the dot can be refreshed without asking for the whole curve.
    c.Member("RefreshCurveDot", &WheelOptionsInputInfo::RefreshCurveDot);
}

// ActionText and ActionDescription have a Row member each that belongs with them, so a writer sets
// the pair together. ButtonText has no such partner.
ZUN_METADATA_DEFINE(ControllerInputAction, "DataView::ControllerInputAction")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("ButtonIcon", &ControllerInputAction::ButtonIcon);
    c.Member("ButtonText", &ControllerInputAction::ButtonText);
    c.Member("ActionText", &ControllerInputAction::ActionText);
    c.Member("ActionTextRow", &ControllerInputAction::ActionTextRow);
    c.Member("ActionDescription", &ControllerInputAction::ActionDescription);
    c.Member("ActionDescriptionRow", &ControllerInputAction::ActionDescriptionRow);
    c.Member("ActionID", &ControllerInputAction::ActionID);
    c.Member("IsAssignable", &ControllerInputAction::IsAssignable);
}

// The device is named twice, as DeviceName and as DeviceNameTextEntry with its row, and setting
// one does not change the other. DeviceIndex and DeviceSlot are separate too, so one must not be
// used for the other.
ZUN_METADATA_DEFINE(ControllerDeviceInfo, "DataView::ControllerDeviceInfo")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("DeviceName", &ControllerDeviceInfo::DeviceName);
    c.Member("DeviceIndex", &ControllerDeviceInfo::DeviceIndex);
    c.Member("DeviceSlot", &ControllerDeviceInfo::DeviceSlot);
    c.Member("DeviceNameTextEntry", &ControllerDeviceInfo::DeviceNameTextEntry);
    c.Member("DeviceNameTextEntryRow", &ControllerDeviceInfo::DeviceNameTextEntryRow);
    c.Member("IsWheel", &ControllerDeviceInfo::IsWheel);
}

// Keeps current and earlier state side by side: IsEditing with WasEditing, IsDirty with WasDirty,
// and CurrentDeviceIndex with LastSavedDeviceIndex. A reader can compare the members of a pair,
// and a writer has to keep both up to date.
ZUN_METADATA_DEFINE(ControllerInputInfo, "DataView::ControllerInputInfo")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("IsEditing", &ControllerInputInfo::IsEditing);
    c.Member("WasEditing", &ControllerInputInfo::WasEditing);
    c.Member("EditingRow", &ControllerInputInfo::EditingRow);
    c.Member("InputMode", &ControllerInputInfo::InputMode);
    c.Member("IconLibrary", &ControllerInputInfo::IconLibrary);
    c.Member("ControllerIconLibrary", &ControllerInputInfo::ControllerIconLibrary);
    c.Member("ControllerIconName", &ControllerInputInfo::ControllerIconName);
    c.Member("InputActions", &ControllerInputInfo::InputActions);
    c.Member("CurrentDeviceIndex", &ControllerInputInfo::CurrentDeviceIndex);
    c.Member("LastSavedDeviceIndex", &ControllerInputInfo::LastSavedDeviceIndex);
    // Stored beside CurrentDeviceIndex, so a change of the index does not update it by itself.
    c.Member("IsCurrentDeviceWheel", &ControllerInputInfo::IsCurrentDeviceWheel);
    c.Member("ConnectedDevices", &ControllerInputInfo::ConnectedDevices);
    c.Member("IsDirty", &ControllerInputInfo::IsDirty);
    c.Member("WasDirty", &ControllerInputInfo::WasDirty);
}

// Corrupt stands beside the name, so a package that failed can still be listed by its name.
ZUN_METADATA_DEFINE(DLCLoadInfo, "DataView::DLCLoadInfo")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Name", &DLCLoadInfo::Name);
    c.Member("Corrupt", &DLCLoadInfo::Corrupt);
}

ZUN_METADATA_DEFINE(DLCLoadInfoList, "DataView::DLCLoadInfoList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // A fixed array goes through this helper and not through c.Member. Its length is part of its
    // type and does not tell how many entries are filled, which is why NumItems is published next
    // to it and has to be read with it.
    ZUN::Metadata::FixedArrayMember(c, "List", &DLCLoadInfoList::List);
    c.Member("NumItems", &DLCLoadInfoList::NumItems);
}

// PageNumber is a member of its own, so the number shown need not be the page's index in the
// manual's Pages.
ZUN_METADATA_DEFINE(GameManualPage, "DataView::GameManualPage")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("PageDDS", &GameManualPage::PageDDS);
    c.Member("PageNumber", &GameManualPage::PageNumber);
}

ZUN_METADATA_DEFINE(GameManual, "DataView::GameManual")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Pages", &GameManual::Pages);
}

// Four separate switches for the loading page; setting one does not change the others.
ZUN_METADATA_DEFINE(Loading, "DataView::Loading")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("AutoProceed", &Loading::AutoProceed);
    c.Member("ShowTips", &Loading::ShowTips);
    c.Member("SoundsEnabled", &Loading::SoundsEnabled);
    c.Member("RandomBackground", &Loading::RandomBackground);
}

// IsMale travels with the message, so a page can choose what to show from the record alone.
ZUN_METADATA_DEFINE(CoDriverMessage, "DataView::CoDriverMessage")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Title", &CoDriverMessage::Title);
    c.Member("Text", &CoDriverMessage::Text);
    c.Member("IsMale", &CoDriverMessage::IsMale);
}

// The coordinates are published one by one, so a single axis can be bound by itself.
ZUN_METADATA_DEFINE(Point3, "DataView::Point3")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("X", &Point3::X);
    c.Member("Y", &Point3::Y);
    c.Member("Z", &Point3::Z);
}

// Label is the one name offered here; a further field would need its own line to be reachable by
// name.
ZUN_METADATA_DEFINE(StageItemModel, "DataView::StageItemModel")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Label", &StageItemModel::Label);
}

} // namespace DataView
