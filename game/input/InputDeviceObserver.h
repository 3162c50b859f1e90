// Keeps the list of connected input devices (keyboard and up to four pads), hears the
// engine's device changes and tells the pages that listen which device came or went.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/Functor.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/Singleton.h"
#include "platform/engine/InputManager.h"

class InputDeviceObserver : public ZUN::TSingleton<InputDeviceObserver> {
public:
    // One connected device.
    struct DeviceRecord {
        std::u16string m_szName; // "Keyboard", "DefaultPad", or a wheel's device name
        int32_t m_iDevice = 0;   // 4 keyboard, 0-3 pads
        int32_t m_iReserved = 0;
        int32_t m_iWheel = 0;
        bool operator==(const DeviceRecord& o) const = default;
    };

    class IInputDeviceEvent {
    public:
        virtual ~IInputDeviceEvent() = default;
        virtual void OnDeviceAdded(DeviceRecord* device) = 0;
        virtual void OnDeviceRemoved(DeviceRecord* device) = 0;
    };

    static constexpr int kPadCount = 4;

    InputDeviceObserver();
    ~InputDeviceObserver() override;

    // Keeps the manager and listens to its device changes (once at start).
    void Register(ZUN::CInputManager* inputManager);
    // Once per frame (force false); forced on a device change and when the stored device is
    // selected.
    void Update(bool force);
    // The engine's device callback: event 2 (a change) updates at once, others are ignored.
    void OnEngineDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent event);
    // Makes the saved device the selected one when it is connected.
    void SelectStoredDevice();
    // The device the player chose becomes the selected one when it is connected.
    void SetCurrentDevice(int device);
    // The first connected device of that index, or null.
    const DeviceRecord* FindDevice(int device) const;
    // Keyboard (when connected) plus each connected pad.
    int CountConnectedDevices() const;

    Publisher<IInputDeviceEvent>& GetPublisher() { return m_publisher; }
    const std::vector<DeviceRecord>& GetDevices() const { return m_current; }
    const DeviceRecord& GetSelectedDevice() const { return m_selected; }
    ZUN::CInputManager* GetInputManager() const { return m_pInputManager; }
    // Back to the state of a new observer, unregistered (a new start, a test).
    void Reset();

private:
    // Hands the engine's calls to the bound callback.
    class EngineListener : public ZUN::IInputDeviceListener {
    public:
        explicit EngineListener(InputDeviceObserver* observer) : m_callback(observer, &InputDeviceObserver::OnEngineDeviceEvent) {}
        void OnDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent event) override { m_callback(pad, event); }

    private:
        ZUN::GRetFunctorC<InputDeviceObserver, void, int, ZUN::eEngineInputDeviceEvent> m_callback;
    };

    void RebuildDevices();
    // The first record of `of` with no equal record in `in`; an empty record when none.
    static DeviceRecord FirstMissing(const std::vector<DeviceRecord>& of, const std::vector<DeviceRecord>& in);

    std::vector<DeviceRecord> m_current;
    std::vector<DeviceRecord> m_previous;
    DeviceRecord m_selected;
    ZUN::CInputManager* m_pInputManager = nullptr;
    int m_iPadCount = kPadCount;
    PublisherHelper<IInputDeviceEvent> m_publisher{8};
    EngineListener m_listener{this};
};
