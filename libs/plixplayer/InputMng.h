// The UI's input: the seven UI pads read through the engine's menu action map, turned each
// frame into a small queue of presses (with auto-repeat) and releases that the movies'
// navigation reads, after contradictory messages of one pad have been dropped.
//
// UI pads 0 to 3 are the engine's pads, 4 is the keyboard, 5 and 6 have no device. The
// player updates the manager at the start of its frame; readers take the lock (`ScopedLock`)
// around GetMessageCount and GetMessage.
#pragma once
#include <cstdint>

#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/IObject.h"
#include "libs/plixplayer/Mouse.h"
#include "platform/engine/InputManager.h"

class CXR_ZPlayer;

// One message of a frame's queue.
struct SInputMessage {
    int8_t pad = 0;    // UI pad 0 to 6
    int8_t code = 0;   // input code (CXR_ZInputMng::eCode)
    uint8_t repeat = 0; // 1 for a press made by holding the input
    uint8_t state = 0;  // 0 press, 1 release
    int32_t value = 0;  // the action's value when the message was made
};

class CXR_ZInputMng : public IObject, public ZUN::IInputDeviceListener {
public:
    static constexpr int kPadCount = 7;
    static constexpr int kCodeCount = 38;
    static constexpr uint32_t kMaxMessages = 64;
    static constexpr uint8_t kPress = 0;
    static constexpr uint8_t kRelease = 1;
    // The action map the menus read on every UI pad.
    static constexpr const char* kActionMapName = "PLIX_MENU_SCRIPT";
    // First press to first repeat, and between repeats, in seconds.
    static constexpr float kFirstRepeatDelay = 0.15f;
    static constexpr float kRepeatDelay = 0.075f;

    // Input codes: one per action of the menu action map, in this order.
    enum eCode : int8_t {
        kPovUp, kPovDown, kPovLeft, kPovRight, kPovX, kPovY,
        kJoy1Up, kJoy1Down, kJoy1Left, kJoy1Right, kJoy1X, kJoy1Y,
        kJoy2Up, kJoy2Down, kJoy2Left, kJoy2Right, kJoy2X, kJoy2Y,
        kL1Trigger, kL2Trigger, kR1Trigger, kR2Trigger,
        kButtonOk, kButtonCancel, kButtonStart, kButtonBack, kButtonSelect,
        kButton1, kButton2, kButton3, kButton4, kButton5, kButton6, kButton7, kButton8, kButton9,
        kJoy1Press, kJoy2Press,
    };
    // Codes below this are directions and axes; from it on, triggers and buttons.
    static constexpr int kFirstButtonCode = kL1Trigger;

    // The action name of a code, its 64-bit name hash and the value above which the input
    // counts as held (64 for directions and axes, 16 for triggers and buttons); null, 0
    // and 0 for a code out of range.
    static const char* GetCodeName(int code);
    static uint64_t GetCodeHash(int code);
    static int32_t GetThreshold(int code);

    // Holds the lock for its lifetime.
    class ScopedLock {
    public:
        explicit ScopedLock(CXR_ZInputMng& input) : m_oInput(input) { m_oInput.Lock(); }
        ~ScopedLock() { m_oInput.Unlock(); }
        ScopedLock(const ScopedLock&) = delete;
        ScopedLock& operator=(const ScopedLock&) = delete;

    private:
        CXR_ZInputMng& m_oInput;
    };

    CXR_ZInputMng();
    ~CXR_ZInputMng() override;
    CXR_ZInputMng(const CXR_ZInputMng&) = delete;
    CXR_ZInputMng& operator=(const CXR_ZInputMng&) = delete;

    // Connects the manager once: takes the engine's input manager (may be null: no pad then
    // gives input), listens to its device changes, binds every pad and remembers the player.
    // False, changing nothing, when it was already connected. The engine's input manager
    // outlives this one (the manager stops listening when it goes).
    bool SetOwner(CXR_ZPlayer* player, ZUN::CInputManager* input);
    CXR_ZPlayer* GetOwner() const { return m_pOwner; }
    ZUN::CInputManager* GetEngineInput() const { return m_pInput; }

    // Looks up the pad's actions again. An input held at that moment gives nothing until it
    // has been let go once, so that the press that opened a page does not also act on it.
    // Pads outside 0 to 6 are ignored. The actions are kept by address: after the engine's
    // action maps change, the pads must be bound again.
    void BindPad(int pad);
    void BindAllPads();
    // Event 0 (a device came, went or changed) binds every pad again.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The engine's device change notice, taken as event 0.
    void OnDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent event) override;

    // The frame's queue: cleared, then filled from the pads, then filtered. While a text field
    // takes the typed keys (it read them since the last update), an input bound to keys that
    // type text alone (letters, digits, the space, the backspace) gives nothing, as if let go,
    // and one still held when the typing ends waits until it is let go: the keys type the text
    // and press no menu button. Enter, Escape, Tab and the arrows stay the menu's.
    void Update(float dt);
    void EndFrame() {}
    void ClearMessages();
    // Adds a message to the frame's queue as a pad would (tests, and program code that
    // presses on the player's behalf); false when the frame already holds 64.
    bool QueueMessage(const SInputMessage& message);
    // Drops, per pad, the direction messages that contradict each other and the button
    // messages that do not go together (confirm with start, cancel with back); a held
    // button's repeat gives way alone to a fresh button of its pad it does not go with.
    // Update runs it on every frame's queue.
    void FilterMessages();

    uint32_t GetMessageCount() const { return m_uiMessageCount; }
    // The message at an index below the count.
    const SInputMessage& GetMessage(uint32_t index) const;
    void Lock() { m_oLock.Enter(); }
    void Unlock() { m_oLock.Leave(); }

    // The action's value / 127, or 0 when the pad has no such action.
    float GetAnalogValue(int pad, int code) const;
    bool IsPadConnected(int pad) const;
    bool IsDefPadEnabled(int pad) const;
    // That pad alone listens to the menus; a pad outside 0 to 6 leaves none listening.
    void SetEnabledOnlyDefPad(int pad);

    CXR_ZMouse& GetMouse() { return m_oMouse; }

private:
    struct ButtonRecord {
        const ZUN::CInputAction* action = nullptr;
        float latch = -1.0f; // the value at binding while it stays at or above the threshold
        float repeatTimer = 0.0f;
        bool repeating = false;
        // Bound to keys that type text alone: no menu input while a text field takes them.
        bool typesText = false;
    };
    struct Pad {
        ButtonRecord buttons[kCodeCount];
        bool connected = false;
    };

    bool IsDeviceConnected(int pad) const;
    int FindActionMap(int pad) const;

    CXR_ZMouse m_oMouse;
    CXR_ZPlayer* m_pOwner = nullptr;
    uint32_t m_uiMessageCount = 0;
    SInputMessage m_aMessages[kMaxMessages];
    bool m_abDefPads[kPadCount];
    ZUN::CInputManager* m_pInput = nullptr;
    Pad m_aPads[kPadCount];
    // The keyboard's count of text-field reads at the last update.
    uint32_t m_uiTextInputsSeen = 0;
    CriticalSection m_oLock;
};
