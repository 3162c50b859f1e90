// Input items: small reflected objects, created by class id from data files, that each watch
// one or a few actions of an engine action map and turn them into a command value, button
// presses with auto-repeat, or a reflected action run on queried objects. Replay and rewind
// controllers, the show-room, the bike tricks and timed sequences own them.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace ZUN {
class CInputManager;
namespace Metadata {
class Class;
}
} // namespace ZUN

// What every item is given each frame.
struct InputProcessContext {
    ZUN::CInputManager* m_pInputManager = nullptr; // null: no input this frame
    float m_fFrameTime = 0.0f;                     // seconds
    void* m_pTarget = nullptr;                     // for meta actions: the object to act on
    const ZUN::Metadata::Class* m_pTargetClass = nullptr;
};

// What an item hands its observers: the frame's context and the command value (analogue
// items) or whether the press is an auto-repeat (button items).
struct InputItemEvent {
    InputProcessContext m_context;
    float m_fValue = 0.0f;
    bool m_bRepeated = false;
};

namespace Input {

class InputItem {
public:
    InputItem() = default;
    InputItem(const InputItem&) = default;
    InputItem& operator=(const InputItem&) = default;
    virtual ~InputItem() = default;

    // The hash of the class's registered name, computed once.
    virtual const uint64_t* GetClassId() const;
    virtual void Process(InputProcessContext* context) = 0;
    // Binds the item to the manager and finds its "ActionMap"; returns the map's index.
    virtual int BindActionMap(ZUN::CInputManager* inputManager);

    uint64_t GetClassIdValue() const { return *GetClassId(); }
    bool IsBound() const { return m_pInputManager != nullptr; }
    ZUN::CInputManager* GetInputManager() const { return m_pInputManager; }
    int GetActionMapIndex() const { return m_iActionMapIndex; }

    ZUN::TString ActionMap;

    ZUN_METADATA_DECLARE(InputItem);

protected:
    // Binds on the first frame that brings a manager; false when there is no input this frame.
    bool PrepareFrame(const InputProcessContext* context);
    // The value of an action of the bound map, or null when the map lacks it.
    const int32_t* FindActionValue(uint64_t hash) const;

    ZUN::CInputManager* m_pInputManager = nullptr;
    int m_iActionMapIndex = -1;
};

// An item that produces a command value every frame.
class AnalogicEventInputItem : public InputItem {
public:
    virtual void OnValue(InputItemEvent* event) = 0;
};

} // namespace Input

// Gives an item class its id from its registered name: one definition per class.
#define QEL_INPUT_ITEM_CLASS_ID(Class, Name)                                                                 \
    const uint64_t* Class::GetClassId() const                                                                \
    {                                                                                                        \
        static const uint64_t s_id = ZUN::Hash64(Name);                                                     \
        return &s_id;                                                                                        \
    }
