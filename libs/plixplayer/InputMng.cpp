// The UI input manager: pad reading, repeats, releases and the per-pad filter.
#include "libs/plixplayer/InputMng.h"

#include <vector>

#include "libs/plixplayer/PlayerCfg.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/Log.h"

namespace {

struct CodeEntry {
    const char* name;
    uint64_t hash;
};

#define PLIX_CODE(n) {n, ZUN::Hash64(n)}
constexpr CodeEntry kCodes[CXR_ZInputMng::kCodeCount] = {
    PLIX_CODE("XR_POV_UP"),       PLIX_CODE("XR_POV_DOWN"),      PLIX_CODE("XR_POV_LEFT"),
    PLIX_CODE("XR_POV_RIGHT"),    PLIX_CODE("XR_POV_X"),         PLIX_CODE("XR_POV_Y"),
    PLIX_CODE("XR_JOY1_UP"),      PLIX_CODE("XR_JOY1_DOWN"),     PLIX_CODE("XR_JOY1_LEFT"),
    PLIX_CODE("XR_JOY1_RIGHT"),   PLIX_CODE("XR_JOY1_X"),        PLIX_CODE("XR_JOY1_Y"),
    PLIX_CODE("XR_JOY2_UP"),      PLIX_CODE("XR_JOY2_DOWN"),     PLIX_CODE("XR_JOY2_LEFT"),
    PLIX_CODE("XR_JOY2_RIGHT"),   PLIX_CODE("XR_JOY2_X"),        PLIX_CODE("XR_JOY2_Y"),
    PLIX_CODE("XR_L1_TRIGGER"),   PLIX_CODE("XR_L2_TRIGGER"),    PLIX_CODE("XR_R1_TRIGGER"),
    PLIX_CODE("XR_R2_TRIGGER"),   PLIX_CODE("XR_BUTTON_OK"),     PLIX_CODE("XR_BUTTON_CANCEL"),
    PLIX_CODE("XR_BUTTON_START"), PLIX_CODE("XR_BUTTON_BACK"),   PLIX_CODE("XR_BUTTON_SELECT"),
    PLIX_CODE("XR_BUTTON1"),      PLIX_CODE("XR_BUTTON2"),       PLIX_CODE("XR_BUTTON3"),
    PLIX_CODE("XR_BUTTON4"),      PLIX_CODE("XR_BUTTON5"),       PLIX_CODE("XR_BUTTON6"),
    PLIX_CODE("XR_BUTTON7"),      PLIX_CODE("XR_BUTTON8"),       PLIX_CODE("XR_BUTTON9"),
    PLIX_CODE("XR_JOY1_PRESS"),   PLIX_CODE("XR_JOY2_PRESS"),
};
#undef PLIX_CODE

// Analog actions run 0 to 127: a direction counts from half way, a button from an eighth.
constexpr int32_t kDirectionThreshold = 64;
constexpr int32_t kButtonThreshold = 16;
constexpr float kFullScale = 127.0f;
// A frame that lands on a repeat time within float rounding of the summed steps repeats
// then, not one frame late.
constexpr float kRepeatSlack = 1e-4f;

// Direction groups for the filter: 0 up, 1 down, 2 left, 3 right, -1 an axis (agrees with
// every direction).
int DirectionGroup(int code)
{
    switch (code) {
    case CXR_ZInputMng::kPovX:
    case CXR_ZInputMng::kPovY:
    case CXR_ZInputMng::kJoy1X:
    case CXR_ZInputMng::kJoy1Y:
    case CXR_ZInputMng::kJoy2X:
    case CXR_ZInputMng::kJoy2Y: return -1;
    default: return code % 6;
    }
}

bool IsConfirmOrStart(int code) { return code == CXR_ZInputMng::kButtonOk || code == CXR_ZInputMng::kButtonStart; }
bool IsCancelOrBack(int code) { return code == CXR_ZInputMng::kButtonCancel || code == CXR_ZInputMng::kButtonBack; }
bool ButtonsAgree(int a, int b) { return (IsConfirmOrStart(a) && IsConfirmOrStart(b)) || (IsCancelOrBack(a) && IsCancelOrBack(b)); }
bool IsButtonMessage(const SInputMessage& m) { return m.code >= CXR_ZInputMng::kFirstButtonCode; }
// A press or release made this frame, not the repeat of an input held from before.
bool IsFresh(const SInputMessage& m) { return m.repeat == 0 || m.state != CXR_ZInputMng::kPress; }

} // namespace

const char* CXR_ZInputMng::GetCodeName(int code)
{
    return code >= 0 && code < kCodeCount ? kCodes[code].name : nullptr;
}

uint64_t CXR_ZInputMng::GetCodeHash(int code)
{
    return code >= 0 && code < kCodeCount ? kCodes[code].hash : 0;
}

int32_t CXR_ZInputMng::GetThreshold(int code)
{
    if (code < 0 || code >= kCodeCount) return 0;
    return code < kFirstButtonCode ? kDirectionThreshold : kButtonThreshold;
}

CXR_ZInputMng::CXR_ZInputMng()
{
    m_oLock.Init();
    for (int i = 0; i < kPadCount; ++i) m_abDefPads[i] = CXR_ZPlayerCfg::IsDefaultPad(i);
    m_uiTextInputsSeen = ZUN::Keyboard::GetTextInputCount();
}

CXR_ZInputMng::~CXR_ZInputMng()
{
    if (m_pInput) m_pInput->UnregisterDeviceEventListener(this);
}

bool CXR_ZInputMng::SetOwner(CXR_ZPlayer* player, ZUN::CInputManager* input)
{
    ZUN_CHECK(!m_pOwner, "CXR_ZInputMng::SetOwner", "A player has been already connected");
    if (m_pOwner) return false;
    m_pInput = input;
    if (m_pInput) m_pInput->RegisterDeviceEventListener(this);
    BindAllPads();
    m_pOwner = player;
    return true;
}

bool CXR_ZInputMng::IsDeviceConnected(int pad) const
{
    if (!m_pInput) return false;
    // The device the pad's map reads now: once a chosen pad's slot is swapped into the first,
    // UI pad 0 is as live as that pad (or the keyboard), whatever pad 0 itself is.
    const int map = FindActionMap(pad);
    const int device = map >= 0 ? m_pInput->GetPhysicalDevice(map) : pad;
    if (device >= 0 && device < ZUN::CInputManager::kPadCount)
        return m_pInput->IsDeviceConnected(ZUN::kInputDevicePad, device);
    if (device == ZUN::CInputManager::kKeyboardDevice) return m_pInput->IsDeviceConnected(ZUN::kInputDeviceKeyboard, 0);
    return false;
}

int CXR_ZInputMng::FindActionMap(int pad) const
{
    if (!m_pInput || pad > ZUN::CInputManager::kKeyboardDevice) return -1;
    return m_pInput->FindActionMapForDevice(kActionMapName, pad);
}

void CXR_ZInputMng::BindPad(int pad)
{
    if (pad < 0 || pad >= kPadCount) return;
    Pad& p = m_aPads[pad];
    p.connected = IsDeviceConnected(pad);
    const int map = FindActionMap(pad);
    if (map == -1) return;
    for (int code = 0; code < kCodeCount; ++code) {
        ButtonRecord& r = p.buttons[code];
        r.repeating = false;
        r.repeatTimer = 0.0f;
        r.action = m_pInput->GetActionByHash(map, kCodes[code].hash);
        r.latch = r.action ? float(r.action->m_iValue) : -1.0f;
        const std::vector<ZUN::CInputManager::BoundControl> controls =
            r.action ? m_pInput->GetInputActionControls(kActionMapName, kCodes[code].hash, pad)
                     : std::vector<ZUN::CInputManager::BoundControl>{};
        r.typesText = !controls.empty();
        for (const ZUN::CInputManager::BoundControl& c : controls)
            if (c.kind != ZUN::CInputManager::BoundControl::kKey ||
                !ZUN::Keyboard::TypesText(ZUN::Keyboard::VirtualKeyFromName(c.name)))
                r.typesText = false;
    }
}

void CXR_ZInputMng::BindAllPads()
{
    for (int pad = 0; pad < kPadCount; ++pad) BindPad(pad);
}

void CXR_ZInputMng::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (event == 0) BindAllPads();
}

void CXR_ZInputMng::OnDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent event)
{
    if (event == ZUN::kInputDeviceChanged) OnNotify(nullptr, 0, uintptr_t(pad));
}

void CXR_ZInputMng::ClearMessages()
{
    ScopedCriticalSection lock(m_oLock);
    m_uiMessageCount = 0;
}

bool CXR_ZInputMng::QueueMessage(const SInputMessage& message)
{
    if (m_uiMessageCount >= kMaxMessages) return false;
    m_aMessages[m_uiMessageCount++] = message;
    return true;
}

const SInputMessage& CXR_ZInputMng::GetMessage(uint32_t index) const
{
    ZUN_CHECK(index < m_uiMessageCount, "CXR_ZInputMng::GetMessage", "Index out of range");
    return m_aMessages[index < kMaxMessages ? index : kMaxMessages - 1];
}

void CXR_ZInputMng::Update(float dt)
{
    ClearMessages();
    ScopedCriticalSection lock(m_oLock);
    const uint32_t textInputs = ZUN::Keyboard::GetTextInputCount();
    const bool typing = textInputs != m_uiTextInputsSeen;
    m_uiTextInputsSeen = textInputs;
    for (int pad = 0; pad < kPadCount; ++pad) {
        Pad& p = m_aPads[pad];
        p.connected = IsDeviceConnected(pad);
        if (!p.connected) continue;
        for (int code = 0; code < kCodeCount; ++code) {
            ButtonRecord& r = p.buttons[code];
            const float threshold = float(GetThreshold(code));
            if (threshold <= r.latch) {
                // Held since binding: wait until it is let go once.
                if (r.action) r.latch = float(r.action->m_iValue);
                continue;
            }
            const int32_t v = r.action ? r.action->m_iValue : 0;
            if (typing && r.typesText) {
                // The key types: let go for the menus, and held on past the typing it waits
                // for its release like an input held at binding.
                r.latch = float(v);
                r.repeatTimer = 0.0f;
                if (r.repeating) {
                    r.repeating = false;
                    QueueMessage({int8_t(pad), int8_t(code), 0, kRelease, v});
                }
                continue;
            }
            if (r.action && float(v) > threshold) {
                // The first press comes at once; the repeat timer then counts this frame's
                // step before it is compared, so that a repeat falls on the frame that
                // reaches its time.
                if (r.repeating) r.repeatTimer -= dt;
                if (r.repeatTimer <= kRepeatSlack) {
                    r.repeatTimer = r.repeating ? kRepeatDelay : kFirstRepeatDelay;
                    QueueMessage({int8_t(pad), int8_t(code), uint8_t(r.repeating ? 1 : 0), kPress, v});
                    r.repeating = true;
                }
            } else {
                r.repeatTimer = 0.0f;
                if (r.repeating) {
                    r.repeating = false;
                    QueueMessage({int8_t(pad), int8_t(code), 0, kRelease, v});
                }
            }
        }
    }
    FilterMessages();
    if (m_oMouse.IsEnabled()) m_oMouse.Update(dt);
}

void CXR_ZInputMng::FilterMessages()
{
    // Per pad, the index of the first direction and the first button message (the
    // references), and which messages go.
    int directionRef[kPadCount], buttonRef[kPadCount];
    for (int i = 0; i < kPadCount; ++i) directionRef[i] = buttonRef[i] = -1;
    bool dropped[kMaxMessages] = {};
    // A button held down (a trigger kept pressed as the throttle, say) repeats its press all
    // along; such a repeat gives way to a button of its pad pressed or let go in the same
    // frame that it does not go with, which is the player's new intent. Without that, a
    // held trigger would swallow every other button of the pad whose press or release
    // met one of its repeats.
    for (uint32_t i = 0; i < m_uiMessageCount; ++i) {
        const SInputMessage& held = m_aMessages[i];
        if (!IsButtonMessage(held) || IsFresh(held)) continue;
        for (uint32_t j = 0; j < m_uiMessageCount && !dropped[i]; ++j) {
            const SInputMessage& m = m_aMessages[j];
            if (m.pad == held.pad && IsButtonMessage(m) && IsFresh(m) && !ButtonsAgree(m.code, held.code))
                dropped[i] = true;
        }
    }
    for (uint32_t i = 0; i < m_uiMessageCount; ++i) {
        const SInputMessage& m = m_aMessages[i];
        if (m.pad < 0 || m.pad >= kPadCount || dropped[i]) continue;
        const bool direction = m.code < kFirstButtonCode;
        int& ref = direction ? directionRef[m.pad] : buttonRef[m.pad];
        if (ref < 0) {
            ref = int(i);
            continue;
        }
        const int refCode = m_aMessages[ref].code;
        bool agrees;
        if (direction) {
            const int group = DirectionGroup(m.code);
            agrees = group < 0 || group == DirectionGroup(refCode);
            // Even an agreeing later direction goes: the pad moved one way this frame.
            dropped[i] = true;
            if (!agrees) dropped[ref] = true;
        } else {
            agrees = ButtonsAgree(m.code, refCode);
            if (!agrees) dropped[i] = dropped[ref] = true;
        }
    }
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_uiMessageCount; ++i)
        if (!dropped[i]) m_aMessages[kept++] = m_aMessages[i];
    m_uiMessageCount = kept;
}

float CXR_ZInputMng::GetAnalogValue(int pad, int code) const
{
    if (pad < 0 || pad >= kPadCount || code < 0 || code >= kCodeCount) return 0.0f;
    const ZUN::CInputAction* action = m_aPads[pad].buttons[code].action;
    return action ? float(action->m_iValue) / kFullScale : 0.0f;
}

bool CXR_ZInputMng::IsPadConnected(int pad) const
{
    return pad >= 0 && pad < kPadCount && m_aPads[pad].connected;
}

bool CXR_ZInputMng::IsDefPadEnabled(int pad) const
{
    return pad >= 0 && pad < kPadCount && m_abDefPads[pad];
}

void CXR_ZInputMng::SetEnabledOnlyDefPad(int pad)
{
    ZUN_CHECK(pad >= 0 && pad < kPadCount, "CXR_ZInputMng::SetEnabledOnlyDefPad", "Index of the pad out of range");
    for (int i = 0; i < kPadCount; ++i) m_abDefPads[i] = i == pad;
}
