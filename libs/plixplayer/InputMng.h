// The UI's pad input: the messages of the frame's presses, repeats and releases that every
// movie's navigation reads under one lock, and which pads the menus listen to by default.
#pragma once
#include <cstdint>

#include "libs/genericlib/CriticalSection.h"

// One pad message of a frame.
struct SInputMessage {
    int8_t pad = 0;      // 0 to 6
    int8_t code = 0;     // the UI input code (directions 0-17, triggers and buttons 18-37)
    uint8_t repeat = 0;  // 1 for a press the held button repeated
    uint8_t state = 0;   // 0 press, 1 release
    int32_t value = 0;   // the action's value when the message was made (127 full scale)
};

class CXR_ZInputMng {
public:
    static constexpr int kPadCount = 7;
    static constexpr uint32_t kMaxMessages = 64;

    // Input codes the navigation acts on.
    enum Code : int8_t {
        kPovUp = 0, kPovDown = 1, kPovLeft = 2, kPovRight = 3,
        kJoy1Up = 6, kJoy1Down = 7, kJoy1Left = 8, kJoy1Right = 9,
        kButtonOk = 22, kButtonCancel = 23, kButtonStart = 24, kButtonBack = 25,
        kButton1 = 27, kButton6 = 32, kButton7 = 33, kButton9 = 35,
    };

    CXR_ZInputMng();
    CXR_ZInputMng(const CXR_ZInputMng&) = delete;
    CXR_ZInputMng& operator=(const CXR_ZInputMng&) = delete;

    // A new frame: the last frame's messages go.
    void Update(float dt) { ClearMessages(); }
    void EndFrame() {}
    void ClearMessages();
    // Adds a message to the frame's queue; false when the queue is full (it is dropped).
    bool PostMessage(const SInputMessage& message);

    uint32_t GetMessageCount() const { return m_uiCount; }
    const SInputMessage& GetMessage(uint32_t index) const { return m_aMessages[index < m_uiCount ? index : 0]; }
    void Lock() { m_oLock.Enter(); }
    void Unlock() { m_oLock.Leave(); }

    bool IsDefPadEnabled(int pad) const { return pad >= 0 && pad < kPadCount && m_abDefPad[pad]; }
    // Only this pad drives the menus by default; a pad outside 0 to 6 leaves none.
    void SetEnabledOnlyDefPad(int pad);

private:
    uint32_t m_uiCount = 0;
    SInputMessage m_aMessages[kMaxMessages];
    // Pad 0 drives the menus until a menu state gives a chosen pad sole control.
    bool m_abDefPad[kPadCount] = {true, false, false, false, false, false, false};
    CriticalSection m_oLock;
};
