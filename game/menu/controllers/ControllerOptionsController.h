// The controls page: the player picks the input device that drives (the keyboard or a
// connected pad or wheel) and reassigns the buttons of its game actions. Each action of the
// device's controller configuration is a row with the control bound to it in slot 0 of
// "GameActionMap" (the driving device's); "START_EDIT" on a row waits for the release of the
// press that started it, then for the next key or button of the device: released, it is
// bound to the row's action. A held control that already drives another reassignable action
// swaps the two actions' bindings instead. Changes are kept by "SAVE_CHANGES" (the game
// settings are marked for the next save) or dropped by "DLG_LOSE_YES" (the bindings of the
// five devices as they were when the page opened or was last saved come back).
//
// Publishes "Controller" with "InputInfo" (a DataView::ControllerInputInfo); listens to the
// input device observer: a device coming or going ends an edit and refreshes the page, and
// a different device in the driving slot after a change asks "SHOW_NEW_DEVICE_DLG".
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/dataviews/OptionRecords.h"
#include "game/input/InputDeviceObserver.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/Publisher.h"

class DefaultGameControllerOptionsHelper;
class DefaultPlatformControllerOptionsHelper;
namespace ZUN {
class CInputManager;
}

class ControllerOptionsController : public ViewController, public InputDeviceObserver::IInputDeviceEvent {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kControllerOptionsControllerType;
    static constexpr int32_t kDeviceCount = 5;
    static constexpr int32_t kKeyboard = 4;
    // A control counts as pressed above this value (0 to 127).
    static constexpr int32_t kPressThreshold = 20;
    // The page shows this many rows.
    static constexpr int32_t kMaxRows = 20;
    static constexpr const char* kGameActionMap = "GameActionMap";
    // The pad's controls a capture on a pad or wheel walks (its buttons and triggers).
    static constexpr int32_t kPadCodeCount = 18;

    ControllerOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* target, CMacroController* owner);
    ~ControllerOptionsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The nav bar's back ("DO_CANCEL_MODIFICATIONS") comes to the page as its event.
    void OnLayerMessage(const LayerMessage& message) override;
    // While editing: the capture of the new control.
    void Update(float dt) override;

    // The device observer's: a device plugged in or unplugged.
    void OnDeviceAdded(InputDeviceObserver::DeviceRecord* device) override;
    void OnDeviceRemoved(InputDeviceObserver::DeviceRecord* device) override;

    const DataView::ControllerInputInfo& GetInputInfo() const { return m_InputInfo; }
    // The row the held control of another action was found on, -1 for none.
    int32_t GetConflictRow() const { return m_iConflictRow; }
    // The input ids of the rows, in row order.
    const std::vector<int32_t>& GetInputIds() const { return m_aInputIds; }
    // The slot a connected device is shown in (0 the keyboard, 1... the pads in order); -1 for
    // a device that is not in the list.
    int32_t SlotOfDevice(int32_t device) const;

    ZUN_METADATA_DECLARE(ControllerOptionsController);

private:
    // The bindings of each device's "GameActionMap" now: the driving device's are in slot
    // 0, so each is read with the device moved back to its own slot for the while.
    void SnapshotDeviceConfigs();
    void RestoreDeviceConfigs();
    void BuildDeviceList();
    bool IsCurrentDeviceConnected() const;
    // The rows of the current device's configuration; then the page reads them.
    void RefreshInformation();
    void ShowNavBarWheelButton() const;
    void StartEdit(int32_t row);
    // Ends the edit; `changed` when a control was bound.
    void EndEdit(bool changed);
    void CaptureStep();
    // The code of a control of the driving device held now (keyboard codes 0-143 for a
    // keyboard, the pad's controls 0-17 otherwise) that is not excluded; -1 for none.
    int32_t FindPressedCode() const;
    int32_t CodeState(int32_t code) const;
    // The action value of a row's input in slot 0 of the game map; 0 when unbound.
    int32_t RowValue(int32_t row) const;
    bool IsRowAssignable(int32_t row) const;
    void BindCaptured(int32_t row, int32_t code);
    void ExchangeBindings(int32_t row, int32_t otherRow);
    void FillRow(DataView::ControllerInputAction& o_row, int32_t inputId,
                 const DefaultPlatformControllerOptionsHelper* icons) const;
    bool IsKeyboardDevice() const;

    std::vector<int32_t> m_aInputIds;
    DataView::ControllerInputInfo m_InputInfo;
    ZUN::CInputManager* m_pInput = nullptr;
    const DefaultGameControllerOptionsHelper* m_pConfiguration = nullptr;
    bool m_bArmed = false;
    int32_t m_iConflictRow = -1;
    std::vector<int32_t> m_aCaptured;
    std::vector<int32_t> m_aExcluded;
    bool m_bEditEnded = false;
    bool m_bNavBarDisabled = false;
    std::array<std::vector<uint8_t>, kDeviceCount> m_aSnapshots;
    SubscriberHelper<InputDeviceObserver::IInputDeviceEvent> m_deviceLink{this};
    FrontEnd::PublishedNames m_published;
};
