// The engine's input: action maps that turn keys, pad buttons and axes into named actions
// with integer values, the connected devices and their change events, and the wheel
// settings. The game reads actions by a map's index and the 64-bit hash of the action's
// name (ZUN::Hash64).
//
// Headless by default: the devices are a scriptable model that tests (or a frame-stamped
// script) press, move, plug and unplug. A real device source can feed the same model.
//
// Action map text (one statement a line; '#' starts a comment; names up to 63 characters
// of letters, digits, '_', '-' and '.'):
//     map <map name> keyboard          the following bindings read the keyboard
//     map <map name> pad <0-3>         ... or that pad
//     <action> key <KEY>               127 while the key is down
//     <action> button <BUTTON>         127 while the pad's button is down
//     <action> axis <AXIS> +           the axis's positive half, 0 to 127
//     <action> axis <AXIS> -           its negative half, 0 to 127
//     <action> axis <AXIS>             the whole axis, -127 to 127
// An action bound several times reads its largest binding. The game's actions are named
// MODE<mode>_<stem> (MODE0_ACCELERATE).
//
// Device script text (one command a line, stamped with the frame of Update that runs it;
// frames in ascending order):
//     <frame> key <KEY> down|up
//     <frame> button <pad> <BUTTON> down|up
//     <frame> axis <pad> <AXIS> <value -1..1>
//     <frame> plug <pad>  |  <frame> unplug <pad>
//     <frame> wheel <pad> on [<device name>]  |  <frame> wheel <pad> off
//     <frame> keyboard on|off
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZUN {

struct CInputData;

// Device kinds of the device queries.
enum eInputDeviceKind : int32_t { kInputDeviceKeyboard = 1, kInputDevicePad = 3 };

// What the device listeners hear; only "changed" is sent by this engine.
enum eEngineInputDeviceEvent : int32_t {
    kInputDeviceConnected = 0,
    kInputDeviceDisconnected = 1,
    kInputDeviceChanged = 2,
};

class IInputDeviceListener {
public:
    virtual ~IInputDeviceListener() = default;
    virtual void OnDeviceEvent(int pad, eEngineInputDeviceEvent event) = 0;
};

// An action of a map; its first field is the value the game reads.
struct CInputAction {
    int32_t m_iValue = 0;
};

struct CInputDeviceInfo {
    std::string m_szName;
    int32_t m_iKind = 0;
    int32_t m_iNumber = 0;
};

// The wheel settings as the game last gave them for a pad.
struct CWheelConfig {
    bool m_bFullRangeSteering = false;
    int32_t m_iFullRangeDegrees = 0;
    bool m_bCombinePedals = false;
    bool m_bSet = false;
};

// What a pad's motors and forces were last told (the device layer's output, recorded).
struct CPadFeedback {
    static constexpr int kMaxMotors = 8;
    float motors[kMaxMotors] = {};
    int32_t motorCount = 0;
    uint32_t motorMilliseconds = 0;
    uint32_t motorCalls = 0;
    uint32_t stopAllCalls = 0;
    // Spring: offset, strength, saturation.
    float spring[3] = {};
    bool springOn = false;
    float damper = 0.0f;
    bool damperOn = false;
    float constant = 0.0f;
    bool constantOn = false;
    bool airborne = false;
    float frontalCollision = 0.0f;
    uint32_t frontalCollisions = 0;
    float sideCollision = 0.0f;
    uint32_t sideCollisions = 0;
    float leds = 0.0f;
};

class CInputManager {
public:
    static constexpr int kPadCount = 4;
    // The device index of the keyboard in action maps and device records.
    static constexpr int kKeyboardDevice = 4;
    // Device types of GetDeviceType.
    static constexpr int kTypeKeyboard = 0;
    static constexpr int kTypePad = 1;
    static constexpr int kTypeWheel = 2;
    static constexpr size_t kMaxNameLength = 63;

    // The keyboard starts connected, the pads unplugged.
    CInputManager();
    ~CInputManager();
    CInputManager(const CInputManager&) = delete;
    CInputManager& operator=(const CInputManager&) = delete;

    // The manager of the running application (the last one constructed and still alive).
    static CInputManager* GetCurrent();

    // Adds the maps of an action map text. On an error nothing is added and `error` (when
    // given) names the line.
    bool LoadActionMaps(std::string_view text, std::string* error = nullptr);
    // The same from a file of the local file system.
    bool LoadActionMapFile(const char* path, std::string* error = nullptr);
    // One slot's maps (0-3 a pad, 4 the keyboard) from a script in the action-map text: the
    // script's keyboard maps for the keyboard's slot, its pad maps for a pad's (of a name,
    // the one written for that pad, else the first, whatever pad it was written for); the wheel script instead when the device the slot reads is
    // a wheel and a wheel script is given. A map the slot already has takes the script's
    // bindings; on a load it reads its own device again, on a reload it keeps the device a
    // swap gave it. On an error (a bad line, no map of the slot's kind) nothing changes and
    // `error` says why.
    bool LoadActionMap(int slot, std::string_view script, std::string_view wheelScript, bool reload,
                       std::string* error = nullptr);
    // The first map at or after index `from` with that name, or -1.
    int FindActionMap(const char* name, int from) const;
    // The map of that name reading that device (4 keyboard, 0-3 pads), or -1.
    int FindActionMapForDevice(const char* name, int device) const;
    int GetActionMapCount() const { return int(m_maps.size()); }
    // Exchanges what two slots of the named map read (4 keyboard, 0-3 pads): the bindings
    // and the device they read go together, so that after swapping slots 0 and 2 the first
    // player's slot reads pad 2. False (nothing changed) unless both slots exist. The same
    // slot changes nothing.
    bool SwapDevice(const char* mapName, int deviceA, int deviceB);
    // The device the named map's slot reads now (its own until a swap moves another in);
    // -1 for an unknown map or slot.
    int GetSlotSource(const char* mapName, int slot) const;
    // The map's device index (4 keyboard, 0-3 pads), -1 for an unknown map.
    int GetActionMapDevice(int map) const;
    // The device the map reads now (its slot's own unless a swap moved another in); -1 for
    // an unknown map.
    int GetPhysicalDevice(int map) const;
    // A numbered input (FindInputData) read straight from a device, 0 to 127: a key reads
    // the keyboard whatever the device; a button or trigger reads pad `device` (0-3), 0 for
    // any other device or a pad that is not connected. A null input reads 0.
    int GetButtonState(int device, const CInputData* input) const;

    // The action of that hash in the map, or null (unknown map or action).
    const CInputAction* GetActionByHash(int map, uint64_t hash) const;
    bool ActionExist(int map, uint64_t hash) const { return GetActionByHash(map, hash) != nullptr; }
    // The names of the keys, buttons and axes bound to an action of the named map of that
    // device: up to `capacity` into `names` (valid until the maps change); returns how many
    // there are.
    int FindInputAction(const char* mapName, uint64_t hash, int device, const char** names, int capacity) const;
    // The first control an action of the named map is bound to on a device (4 the keyboard,
    // 0-3 pads), found in the slot that reads the device now, wherever swaps have put it:
    // what a person presses on that device for the action. False when the device has no
    // such map or binding.
    struct BoundControl {
        enum Kind { kKey, kButton, kAxis };
        Kind kind = kKey;
        std::string name;
        int sign = 1;       // an axis binding's half: -1 for its negative half, +1 otherwise
        bool whole = false; // an axis binding that reads the whole axis
    };
    bool FindBoundControl(const char* mapName, uint64_t hash, int device, BoundControl& o_control) const;
    // Every control bound to an action of the named map of that device's slot (4 the
    // keyboard, 0-3 pads), in binding order; empty for an unknown map or action.
    std::vector<BoundControl> GetInputActionControls(const char* mapName, uint64_t hash, int device) const;
    // The action of the named map of that device's slot is bound to these controls instead
    // of its own (an action the map lacks is added; no control leaves it unbound). False, and
    // nothing changed, for an unknown map, or a control the map cannot read: a key on a pad's
    // map, a button or an axis on the keyboard's, an empty name.
    bool ChangeInputAction(const char* mapName, uint64_t hash, int device, const std::vector<BoundControl>& controls);

    // A map's private data: the bindings of the named map of a slot (4 the keyboard, 0-3
    // pads) as bytes that SetPrivateData puts back, which is how a save keeps the buttons a
    // player reassigned. Little-endian: "QIM1"; the kind of the bindings (0 keys, 1 a pad's
    // buttons and axes); 0; the action count (16 bits); then each action in ascending hash
    // order: its hash (64 bits), its binding count (8 bits) and per binding the source (0
    // key, 1 button, 2 axis), the half (0 whole, 1 positive, 2 negative; a key or button
    // whole), the control name's length (1-63) and its characters.
    static constexpr size_t kMaxPrivateDataSize = 6144;
    // The data's size into `o_size`; with a buffer, the data too. False for an unknown map, or
    // data larger than kMaxPrivateDataSize or than the buffer.
    bool GetPrivateData(const char* mapName, int slot, uint8_t* buffer, size_t capacity, size_t* o_size) const;
    // Each action of the data gets its bindings (an action the map lacks is added; the
    // map's other actions keep theirs). Refused, nothing changed and `error` saying why:
    // an unknown map, data that is not whole and well formed, bindings of the other kind
    // than the device the slot reads.
    bool SetPrivateData(const char* mapName, int slot, const uint8_t* data, size_t size, std::string* error = nullptr);

    // Devices: keyboard kind 1 number 0, pads kind 3 numbers 0-3.
    bool IsDeviceConnected(int kind, int number) const;
    // The device's name; false for a device that is not connected.
    bool GetDeviceInfos(int kind, int number, CInputDeviceInfo* info) const;
    // Keyboard (0), pad (1) or wheel (2) for the named map of that device; -1 when there is
    // no such map.
    int GetDeviceType(const char* mapName, int device) const;
    // Whether the pad the named map of that device reads is a wheel.
    bool IsPadWheel(const char* mapName, int device) const;

    void SetWheelConfig(int pad, bool fullRangeSteering, int fullRangeDegrees, bool combinePedals);
    const CWheelConfig* GetWheelConfig(int pad) const;
    // A pad's vibration motors (off at first); unknown pads are ignored and read as off.
    void SetPadMotorsEnabled(int pad, bool enabled);
    bool ArePadMotorsEnabled(int pad) const;
    void SetWheelNonLinearFactor(int pad, float factor);
    float GetWheelNonLinearFactor(int pad) const;

    // Feedback to a pad (rumble motors, a wheel's forces and LEDs), recorded per pad; pads
    // outside 0-3 are ignored. Motors past CPadFeedback::kMaxMotors are dropped; a count
    // below 0 or null values set none.
    void SetMotors(int pad, int count, const float* values, uint32_t milliseconds);
    // Every force off: spring, damper, constant, airborne; motors at 0.
    void StopAllForces(int pad);
    void PlaySpringForce(int pad, float offset, float strength, float saturation);
    void PlayDamperForce(int pad, float strength);
    void PlayConstantForce(int pad, float strength);
    void StopConstantForce(int pad);
    void PlayCarAirborne(int pad);
    void StopCarAirborne(int pad);
    void PlayFrontalCollisionForce(int pad, float strength);
    void PlaySideCollisionForce(int pad, float strength);
    void PlayLeds(int pad, float value);
    // Null for a pad outside 0-3.
    const CPadFeedback* GetPadFeedback(int pad) const;
    // A listener of the motors (a real device's rumble); null for none.
    using MotorSink = void (*)(void* context, int pad, int count, const float* values, uint32_t milliseconds);
    void SetMotorSink(MotorSink sink, void* context)
    {
        m_motorSink = sink;
        m_motorContext = context;
    }

    // Device listeners hear event 2 with the pad's number (-1 for the keyboard) whenever a
    // device is plugged, unplugged or becomes or stops being a wheel.
    void RegisterDeviceEventListener(IInputDeviceListener* listener);
    void UnregisterDeviceEventListener(IInputDeviceListener* listener);

    // The scriptable device model. Unknown pads are ignored; axis values are clamped to
    // [-1, 1]; a NaN reads as 0. "ENTER" and "RETURN" are one key, so are "BACKSPACE" and
    // "BACK": pressing it under either name reads down under both.
    void SetKey(std::string_view key, bool down);
    void SetButton(int pad, std::string_view button, bool down);
    void SetAxis(int pad, std::string_view axis, float value);
    void SetPadConnected(int pad, bool connected);
    void SetKeyboardConnected(bool connected);
    // The name a pad that is not a wheel reports ("Pad" when empty), cut to kMaxNameLength.
    void SetPadName(int pad, std::string_view name);
    // A connected wheel answers IsPadWheel and reports its name ("Wheel" when empty).
    void SetPadWheel(int pad, bool wheel, std::string_view name = {});
    // Pins an action's value until ClearActionValue (a test's shortcut past the devices);
    // false for an unknown map or action.
    bool SetActionValue(int map, uint64_t hash, int value);
    void ClearActionValue(int map, uint64_t hash);
    // Takes an action out of a map (as if the map had been reloaded without it).
    bool RemoveAction(int map, uint64_t hash);

    // A device source's batch: while held, keys, buttons and axes change the devices but the
    // actions are read again only once, when the hold is let go. Plugging and unplugging
    // always read them at once (listeners are told and may read them).
    void HoldRefresh(bool hold);

    // Reads a device script (replacing any earlier one) and rewinds it to frame 0. On an
    // error the earlier script stays and `error` names the line.
    bool LoadScript(std::string_view text, std::string* error = nullptr);
    // One frame: runs the script's commands stamped with the current frame, then counts
    // the frame.
    void Update();
    // With 0 the action values are read again from the devices, and no frame passes (after
    // the maps changed); otherwise that many frames.
    void Update(int frames);
    uint32_t GetFrame() const { return m_frame; }
    bool IsScriptDone() const { return m_nextCommand >= m_script.size(); }

private:
    enum class Source : uint8_t { Key, Button, Axis };
    enum class Half : uint8_t { Whole, Positive, Negative };
    struct Binding {
        Source source;
        Half half;
        std::string control;
    };
    struct Action {
        uint64_t hash = 0;
        std::vector<Binding> bindings;
        CInputAction value;
        bool pinned = false;
    };
    struct Map {
        std::string name;
        int device = kKeyboardDevice; // the slot: what lookups by device find
        int source = kKeyboardDevice; // the device the slot reads; swaps move it with the bindings
        std::vector<Action> actions; // sorted by hash
    };
    struct Pad {
        bool connected = false;
        bool wheel = false;
        std::string name;
        std::string wheelName;
        std::vector<std::string> buttons; // down
        std::vector<std::pair<std::string, float>> axes;
        CWheelConfig wheelConfig;
        float nonLinearFactor = 1.0f;
        bool motors = false;
        CPadFeedback feedback;
    };
    struct Command {
        uint32_t frame = 0;
        std::string verb;
        int pad = -1;
        std::string name;
        float value = 0.0f;
        bool on = false;
    };

    // The maps of an action-map text, added to `added`; false with the failing line in
    // `error`.
    static bool ReadActionMaps(std::string_view text, std::vector<Map>& added, std::string* error);
    const Map* FindMap(const char* name, int device) const;
    Action* FindAction(int map, uint64_t hash);
    bool IsDeviceLive(int device) const;
    int ReadBinding(const Map& map, const Binding& binding) const;
    void Refresh();
    void Notify(int pad);
    void Run(const Command& command);

    CInputManager* m_previous = nullptr;
    std::vector<Map> m_maps;
    bool m_keyboardConnected = true;
    std::vector<std::string> m_keysDown;
    Pad m_pads[kPadCount];
    std::vector<IInputDeviceListener*> m_listeners;
    std::vector<Command> m_script;
    size_t m_nextCommand = 0;
    uint32_t m_frame = 0;
    MotorSink m_motorSink = nullptr;
    void* m_motorContext = nullptr;
    bool m_refreshHeld = false;
    bool m_refreshPending = false;
};

} // namespace ZUN
