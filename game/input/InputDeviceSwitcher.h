// The player's input device as saved: the device index used last (4 keyboard, 0-3 pads),
// and the move of the game's action maps onto it. The player's bindings are kept on device 0
// and exchanged with the chosen device's, so that the chosen device plays with them.
#pragma once
#include <cstdint>
#include <string>

#include "libs/genericlib/Metadata.h"
#include "libs/savesystem/Serializable.h"

namespace ZUN {
class CInputManager;
}

// Who loads a slot's game maps from their scripts (the game settings).
class IGameMapLoader {
public:
    virtual ~IGameMapLoader() = default;
    // Slot 0-4; `load` false reloads, keeping the device a swap put in the slot.
    virtual bool LoadGameMaps(int slot, bool load) = 0;
};

class CXR_InputDeviceSwitcher : public SaveSystem::Serializable {
public:
    static constexpr int32_t kKeyboard = 4;
    // The maps that follow the player's device.
    static constexpr const char* kSwappedMaps[2] = {"GameActionMap", "OrbitScript"};

    // The one switcher, created on first use.
    static CXR_InputDeviceSwitcher* GetInstance();

    // After a read from a save: a stored pad that is not among the pads connected from
    // pad 0 on without a gap reads as the keyboard, and so does a negative one. Without an
    // input manager no pad counts.
    void CheckAfterRead(const ZUN::CInputManager* inputManager);
    // Saves and loads the device (4 bytes, "m_iPrevDevice").
    void Serialize(SaveSystem::SerializeContext* context) override;
    // For each swapped map, exchanges the bindings of device 0 and the current device (a map
    // missing on either leaves that map as it is).
    void ExchangeWithFirst(ZUN::CInputManager& inputManager) const;
    // A device's buttons back to their defaults: the slot holding the device's game maps
    // now (slot 0 for the device that drives, the driver's own slot for device 0's) is
    // reloaded from the scripts the device's kind chooses, and the actions read again.
    // Nothing without an input manager or for a device outside 0-4.
    void ResetDeviceMaps(int device, IGameMapLoader& loader) const;
    // The slot of the swapped maps that holds a device's bindings now.
    int SlotOf(int device) const;
    // The name of the wheel that drives: the connected pad the switcher holds, when slot 0 of
    // "GameActionMap" reads a wheel; empty otherwise.
    std::u16string GetWheelName() const;
    // Gives the first slot of one map to `device`: the device the slot holds now (`current`)
    // gets its own bindings back, then `device` and device 0 exchange theirs, so that each
    // other slot reads its own device whatever was chosen before. A slot missing leaves its
    // exchange out.
    static void MoveFirstSlot(ZUN::CInputManager& inputManager, const char* map, int current, int device);

    int32_t m_iPrevDevice = 0;
    // The player pressed start with the device that drives in this run: a device read from
    // a save afterwards (the progression loads after the start page) leaves it driving. Not
    // saved; a fresh load of the maps, which gives the race to the keyboard, clears it.
    bool m_bChosenThisRun = false;
    ZUN_METADATA_DECLARE(CXR_InputDeviceSwitcher);
};

// Gives the player's bindings to `device`: each swapped map's device 0 and current device are
// exchanged back, then device 0 and `device`, and `device` is remembered. Without an input
// manager only the device is remembered.
void SwapGameInputDevice(int device);
