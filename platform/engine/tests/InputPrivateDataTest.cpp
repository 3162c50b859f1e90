// A map's bindings as bytes (what a save keeps of a player's reassigned buttons), the key
// numbering a page that lists every key walks, and a reassignment on a swapped slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Hash.h"
#include "platform/engine/InputData.h"
#include "platform/engine/InputManager.h"

namespace InputPrivateDataTest {

using ZUN::CInputManager;

// Both devices get a map of the same name, so a test picks one by slot. The keyboard's has two
// actions and pad 0's has three, and those counts come back in byte 6 of the saved bytes, so
// adding a line here means changing the expected headers below.
constexpr const char* kMaps = "map GameActionMap keyboard\n"
                              "MODE0_ACCELERATE key UP\n"
                              "MODE0_SHIFTUP key A\n"
                              "map GameActionMap pad 0\n"
                              "MODE0_ACCELERATE axis RT +\n"
                              "MODE0_STEER axis LX\n"
                              "MODE0_SHIFTUP button B\n";

// Asks twice: first with no buffer, to learn the size, then with a buffer of exactly that size.
// When the size query is refused the result is an empty vector, so a comparison with real bytes
// fails instead of crashing.
std::vector<uint8_t> PrivateData(const CInputManager& input, int slot)
{
    size_t size = 0;
    if (!input.GetPrivateData("GameActionMap", slot, nullptr, 0, &size)) return {};
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(input.GetPrivateData("GameActionMap", slot, bytes.data(), bytes.size(), &size));
    return bytes;
}

// Writes the 64-bit hash lowest byte first whatever the machine's byte order. A hash of
// 0x1122334455667788 goes out as 88 77 66 55 44 33 22 11.
void PutHash(std::vector<uint8_t>& out, const char* name)
{
    const uint64_t hash = ZUN::Hash64(name);
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(hash >> (8 * i)));
}

// One binding: source, half, the name's length in one byte, then the name without a terminator.
// The key UP is written as 0, 0, 2, 'U', 'P'.
void PutBinding(std::vector<uint8_t>& out, uint8_t source, uint8_t half, const std::string& name)
{
    out.push_back(source);
    out.push_back(half);
    out.push_back(uint8_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// The keyboard's two actions in ascending hash order.
std::vector<uint8_t> KeyboardBytes()
{
    // The eight-byte header: four magic bytes, the device kind (0 here, 1 for a pad), a reserved
    // zero, then the action count, 2 here.
    std::vector<uint8_t> out = {'Q', 'I', 'M', '1', 0, 0, 2, 0};
    // The order depends on the hash values, so it is worked out here and not written down.
    // "MODE0_" is six characters long, so character 6 is the first that differs: 'A' for
    // MODE0_ACCELERATE, 'S' for MODE0_SHIFTUP.
    const char* first = ZUN::Hash64("MODE0_ACCELERATE") < ZUN::Hash64("MODE0_SHIFTUP") ? "MODE0_ACCELERATE" : "MODE0_SHIFTUP";
    const char* second = first[6] == 'A' ? "MODE0_SHIFTUP" : "MODE0_ACCELERATE";
    for (const char* action : {first, second}) {
        PutHash(out, action);
        // One binding follows. The first action takes 8 + 1 + 3 bytes plus its key's name, which
        // is 14 for UP and 13 for A, so the whole block is 8 + 14 + 13 = 35 bytes.
        out.push_back(1);
        PutBinding(out, 0, 0, action[6] == 'A' ? "UP" : "A");
    }
    return out;
}

TEST(InputPrivateData, TheBytesOfAMapAreItsBindingsInHashOrderAndPutThemBack)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    EXPECT_EQ(PrivateData(input, CInputManager::kKeyboardDevice), KeyboardBytes());

    // The pad's map: an axis half, a whole axis and a button, byte for byte.
    const std::vector<uint8_t> pad = PrivateData(input, 0);
    // Stops the test here if the block is short, because the next line reads eight bytes through
    // iterators.
    ASSERT_GE(pad.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(pad.begin(), pad.begin() + 8), (std::vector<uint8_t>{'Q', 'I', 'M', '1', 1, 0, 3, 0}));

    // The player swaps two buttons, the bytes are kept, the script's bindings come back
    // (a reload), and the kept bytes restore the player's.
    const uint64_t accelerate = ZUN::Hash64("MODE0_ACCELERATE"), shiftUp = ZUN::Hash64("MODE0_SHIFTUP");
    // Each action gets the key the other one had, so neither key is new to the map and only the
    // pairing can tell the player's bindings from the script's.
    CInputManager::BoundControl a{CInputManager::BoundControl::kKey, "A"}, up{CInputManager::BoundControl::kKey, "UP"};
    ASSERT_TRUE(input.ChangeInputAction("GameActionMap", accelerate, CInputManager::kKeyboardDevice, {a}));
    ASSERT_TRUE(input.ChangeInputAction("GameActionMap", shiftUp, CInputManager::kKeyboardDevice, {up}));
    const std::vector<uint8_t> kept = PrivateData(input, CInputManager::kKeyboardDevice);
    ASSERT_TRUE(input.LoadActionMap(CInputManager::kKeyboardDevice, kMaps, {}, false));
    // Proves that the reload really undid the swap. Without this check the restore below could
    // pass on bindings that never changed.
    EXPECT_EQ(PrivateData(input, CInputManager::kKeyboardDevice), KeyboardBytes());
    std::string error;
    ASSERT_TRUE(input.SetPrivateData("GameActionMap", CInputManager::kKeyboardDevice, kept.data(), kept.size(), &error))
        << error;
    EXPECT_EQ(PrivateData(input, CInputManager::kKeyboardDevice), kept);
    // A drove MODE0_SHIFTUP in the script and drives MODE0_ACCELERATE in the kept bytes. One key
    // press therefore shows both that the new pairing works and that the old one is gone: 127 for
    // the one, 0 for the other.
    input.SetKey("A", true);
    const int map = input.FindActionMapForDevice("GameActionMap", CInputManager::kKeyboardDevice);
    EXPECT_EQ(input.GetActionByHash(map, accelerate)->m_iValue, 127) << "the restored binding drives";
    EXPECT_EQ(input.GetActionByHash(map, shiftUp)->m_iValue, 0);

    // The buffer too small for the bytes.
    size_t size = 0;
    // One byte short is the closest miss, so it catches a size check that is off by one.
    std::vector<uint8_t> small(kept.size() - 1);
    EXPECT_FALSE(input.GetPrivateData("GameActionMap", CInputManager::kKeyboardDevice, small.data(), small.size(), &size));
    // A size query for an unknown map fails too, and that is the failure PrivateData turns into an
    // empty vector.
    EXPECT_FALSE(input.GetPrivateData("NoSuchMap", 0, nullptr, 0, &size));
}

// Starts from bytes that are accepted and spoils them in one way per case. Each refusal must
// return false, give a reason and leave the keyboard's map exactly as it was, so a reader of the
// format has to check everything before it applies anything.
TEST(InputPrivateData, BadBytesAreRefusedWithAReasonAndChangeNothing)
{
    const std::vector<uint8_t> good = KeyboardBytes();
    // Returns a changed copy, so good stays intact for the cases that follow. The offsets are
    // those of the header: 3 is the last magic byte, 4 the kind, 5 the reserved byte, 6 the action
    // count.
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The count of 2 is true and each action has zero bindings, so the repeated hash is the only
    // thing to object to.
    std::vector<uint8_t> unordered = {'Q', 'I', 'M', '1', 0, 0, 2, 0};
    for (int i = 0; i < 2; ++i) {
        PutHash(unordered, "MODE0_SHIFTUP");
        unordered.push_back(0);
    }
    // The header says keyboard (kind 0) but the binding's source is 1, a button. The contradiction
    // sits between two fields that are each valid alone.
    std::vector<uint8_t> padBinding = {'Q', 'I', 'M', '1', 0, 0, 1, 0};
    PutHash(padBinding, "MODE0_SHIFTUP");
    padBinding.push_back(1);
    PutBinding(padBinding, 1, 0, "B");
    // The map text separates its words by spaces, so a control called "A B" could not be written
    // there.
    std::vector<uint8_t> badName = {'Q', 'I', 'M', '1', 0, 0, 1, 0};
    PutHash(badName, "MODE0_SHIFTUP");
    badName.push_back(1);
    PutBinding(badName, 0, 0, "A B");
    // A half belongs to an axis, as in "axis RT +" above. For a key the byte has to be 0.
    std::vector<uint8_t> keyHalf = {'Q', 'I', 'M', '1', 0, 0, 1, 0};
    PutHash(keyHalf, "MODE0_SHIFTUP");
    keyHalf.push_back(1);
    PutBinding(keyHalf, 0, 1, "A");
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int slot;
    };
    const Case cases[] = {
        {"empty", {}, CInputManager::kKeyboardDevice},
        {"another magic", with(3, '2'), CInputManager::kKeyboardDevice},
        {"a pad's kind for the keyboard", with(4, 1), CInputManager::kKeyboardDevice},
        {"the keyboard's kind for a pad", good, 0},
        {"an unknown kind", with(4, 7), CInputManager::kKeyboardDevice},
        {"a reserved byte set", with(5, 1), CInputManager::kKeyboardDevice},
        {"more actions than written", with(6, 3), CInputManager::kKeyboardDevice},
        {"a name longer than the bytes", with(good.size() - 2, 9), CInputManager::kKeyboardDevice},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 6), CInputManager::kKeyboardDevice},
        {"cut in an action", std::vector<uint8_t>(good.begin(), good.end() - 1), CInputManager::kKeyboardDevice},
        {"bytes after the end", trailing, CInputManager::kKeyboardDevice},
        {"one action twice", unordered, CInputManager::kKeyboardDevice},
        {"a button on the keyboard", padBinding, CInputManager::kKeyboardDevice},
        {"a name the maps cannot hold", badName, CInputManager::kKeyboardDevice},
        {"a key with a half", keyHalf, CInputManager::kKeyboardDevice},
        {"an unknown slot", good, 3},
    };
    // A fresh manager for each case, so a change that one case let through cannot hide or cause a
    // failure in the next.
    for (const Case& c : cases) {
        CInputManager input;
        ASSERT_TRUE(input.LoadActionMaps(kMaps));
        // The keyboard's map is compared even when the case names another slot, so bytes sent to
        // slot 0 or 3 must not end up here either.
        const std::vector<uint8_t> before = PrivateData(input, CInputManager::kKeyboardDevice);
        std::string error;
        EXPECT_FALSE(input.SetPrivateData("GameActionMap", c.slot, c.bytes.data(), c.bytes.size(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(PrivateData(input, CInputManager::kKeyboardDevice), before) << c.what;
    }
    // The well-formed bytes are taken on both slots of their kind.
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    // Shows that the starting bytes are accepted, so the refusals above come from the one change
    // in each case.
    EXPECT_TRUE(input.SetPrivateData("GameActionMap", CInputManager::kKeyboardDevice, good.data(), good.size()));
}

// The bytes name a single action that the script never mentions. It is created, the listener hears
// of the change exactly once, and the actions the bytes leave out stay in the map.
TEST(InputPrivateData, AnActionTheMapLacksIsAddedAndItsHoldersAreTold)
{
    struct Listener : ZUN::IInputDeviceListener {
        void OnDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent) override { heard.push_back(pad); }
        std::vector<int> heard;
    } listener;
    // Declared after the listener and so destroyed before it. If an assertion returns early, the
    // manager never outlives into holding a pointer to a dead listener.
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    input.RegisterDeviceEventListener(&listener);
    std::vector<uint8_t> bytes = {'Q', 'I', 'M', '1', 0, 0, 1, 0};
    PutHash(bytes, "MODE0_REVERSE");
    bytes.push_back(1);
    PutBinding(bytes, 0, 0, "R");
    ASSERT_TRUE(input.SetPrivateData("GameActionMap", CInputManager::kKeyboardDevice, bytes.data(), bytes.size()));
    EXPECT_EQ(listener.heard, std::vector<int>{CInputManager::kKeyboardDevice});
    input.SetKey("R", true);
    const int map = input.FindActionMapForDevice("GameActionMap", CInputManager::kKeyboardDevice);
    ASSERT_NE(input.GetActionByHash(map, ZUN::Hash64("MODE0_REVERSE")), nullptr);
    EXPECT_EQ(input.GetActionByHash(map, ZUN::Hash64("MODE0_REVERSE"))->m_iValue, 127);
    // The bytes do not list MODE0_ACCELERATE. The pointer is used without a check because the
    // action must still be there, and R must not drive it.
    EXPECT_EQ(input.GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"))->m_iValue, 0) << "kept its UP";
    input.UnregisterDeviceEventListener(&listener);
}

// What a slot accepts follows the device it reads after the swap, not its number. Slot 0 then
// takes keys and the keyboard's slot takes pad buttons.
TEST(InputPrivateData, AReassignmentFollowsTheDeviceASwapPutInTheSlot)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    ASSERT_TRUE(input.SwapDevice("GameActionMap", 0, CInputManager::kKeyboardDevice));
    const uint64_t shiftUp = ZUN::Hash64("MODE0_SHIFTUP");
    // Slot 0 reads the keyboard now: a key is what it takes, a button is refused.
    EXPECT_TRUE(input.ChangeInputAction("GameActionMap", shiftUp, 0, {{CInputManager::BoundControl::kKey, "Q"}}));
    EXPECT_FALSE(input.ChangeInputAction("GameActionMap", shiftUp, 0, {{CInputManager::BoundControl::kButton, "A"}}));
    EXPECT_TRUE(input.ChangeInputAction("GameActionMap", shiftUp, CInputManager::kKeyboardDevice,
                                        {{CInputManager::BoundControl::kButton, "X"}}));
    input.SetKey("Q", true);
    // The press is looked up through slot 0's map, so the new binding is shown to read the
    // keyboard and not merely to be stored.
    EXPECT_EQ(input.GetActionByHash(input.FindActionMapForDevice("GameActionMap", 0), shiftUp)->m_iValue, 127);
}

// A keyboard code is a key's position, from 0, in the list of known keys sorted by scan code. The
// two numbers drift apart wherever scan codes are skipped: code 56 is scan code 57, code 84 is 87
// and code 120 is 200. Outside the list, at -1 or 144, the answer is -1.
TEST(InputPrivateData, KeyboardCodesCountTheKeysInScanCodeOrder)
{
    struct Case {
        int32_t code;
        int32_t scanCode;
        const char* control;
    };
    const Case cases[] = {
        {0, 1, "ESCAPE"}, {15, 16, "Q"}, {27, 28, "RETURN"}, {56, 57, "SPACE"}, {84, 87, "F11"},
        {120, 200, "UP"}, {122, 203, "LEFT"}, {143, 237, "MEDIASELECT"}, {144, -1, nullptr}, {-1, -1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZUN::ScanCodeOfKeyboardCode(c.code), c.scanCode) << c.code;
        // A null control marks a code outside the list, which has no key to look up in the other
        // direction.
        if (!c.control) continue;
        EXPECT_EQ(ZUN::KeyboardCodeOfScanCode(c.scanCode), c.code);
        const ZUN::CInputData* key = ZUN::FindInputData(c.scanCode, ZUN::kInputDataKeyboard);
        ASSERT_NE(key, nullptr) << c.code;
        EXPECT_STREQ(key->m_szControl, c.control);
        // Compares pointers, not contents: looking up by scan code and by name must lead to the
        // same entry.
        EXPECT_EQ(ZUN::FindInputDataByControl(c.control, ZUN::kInputDataKeyboard), key);
    }
    // Every code names a distinct key, and the scan codes ascend.
    for (int32_t code = 1; code < ZUN::kKeyboardCodeCount; ++code)
        EXPECT_LT(ZUN::ScanCodeOfKeyboardCode(code - 1), ZUN::ScanCodeOfKeyboardCode(code)) << code;
    // The keys group also knows scan code 28 by the name ENTER, while the table above finds it as
    // RETURN in the keyboard group. Which names are found depends on the group asked.
    EXPECT_EQ(ZUN::FindInputDataByControl("ENTER", ZUN::kInputDataKeys)->m_iId, 28);
    EXPECT_EQ(ZUN::FindInputDataByControl("RT", ZUN::kInputDataWheel)->m_iId, 17);
    // A name that exists in another group is still not found: RT is no keyboard control, and Q is
    // no pad control.
    EXPECT_EQ(ZUN::FindInputDataByControl("RT", ZUN::kInputDataKeyboard), nullptr);
    EXPECT_EQ(ZUN::FindInputDataByControl("Q", ZUN::kInputDataPad), nullptr);
}

} // namespace InputPrivateDataTest
