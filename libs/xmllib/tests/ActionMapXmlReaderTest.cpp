// Action maps as XML: read from the binary image the installation ships, they bind keys,
// buttons and axis halves as the input's own form does; a refused document names the
// map and action at fault and adds nothing.
#include "libs/xmllib/ActionMapXmlReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace {

// Both maps have the same name and differ only by device, FPC_FORWARD is bound twice, and LX
// serves one action by half and another as a whole. The Note between the maps must be passed over,
// since the test expects exactly two maps.
constexpr const char* kMaps = R"(<?xml version="1.0"?>
<ActionMaps>
  <!-- the keyboard -->
  <Map Name="EnGrabberActionMap" Device="Keyboard">
    <Action Name="FPC_FORWARD" Key="W"/>
    <Action Name="FPC_FORWARD" Key="UP"/>
  </Map>
  <Note Text="skipped"/>
  <Map Name="EnGrabberActionMap" Device="Pad" Pad="2">
    <Action Name="FPC_LEFT" Axis="LX" Half="-"/>
    <Action Name="FPC_STEER" Axis="LX"/>
    <Action Name="FPC_UP" Button="RB"/>
  </Map>
</ActionMaps>
)";

// Returns void because ASSERT_NE leaves by a plain return; a failed open therefore ends this
// helper but not the test that called it.
void WriteText(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f) << path;
    // Written by size, so the zero bytes of the damaged image below reach the file too.
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The XML text as the build ships it: its binary image beside it, under the same title.
std::string ShipImage(const std::string& title, const std::string& xml)
{
    // For the title "bindings" this writes bindings.source.xml and bindings.bml but returns
    // bindings.xml, which is not written here. The load that follows thus depends on the image and
    // not on the text.
    const std::string source = QelTest::TempFolder() + title + ".source.xml";
    const std::string image = QelTest::TempFolder() + title + ".bml";
    WriteText(source, xml);
    std::string error;
    // EXPECT instead of ASSERT, because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(GetXmlManager()->WriteImage(source.c_str(), image.c_str(), false, &error)) << error;
    return QelTest::TempFolder() + title + ".xml";
}

int Value(const ZUN::CInputManager& input, int map, const char* action)
{
    const ZUN::CInputAction* a = input.GetActionByHash(map, ZUN::Hash64(action));
    // -1000 lies outside the -127 to 127 of a real action, so an action that was not found cannot
    // pass for one at rest.
    return a ? a->m_iValue : -1000;
}

} // namespace

TEST(ActionMapXmlReader, TheShippedImageBindsKeysButtonsAndAxisHalves)
{
    const std::string path = ShipImage("bindings", kMaps);
    ZUN::CInputManager input;
    std::string error;
    ASSERT_TRUE(ActionMapXmlReader::Load(path.c_str(), input, &error)) << error;
    ASSERT_EQ(2, input.GetActionMapCount());
    // The name alone would be ambiguous here, so the device picks the map; for a pad the device is
    // the number in its Pad attribute.
    const int keyboard = input.FindActionMapForDevice("EnGrabberActionMap", ZUN::CInputManager::kKeyboardDevice);
    const int pad = input.FindActionMapForDevice("EnGrabberActionMap", 2);
    ASSERT_GE(keyboard, 0);
    ASSERT_GE(pad, 0);

    // An action bound twice answers either key.
    EXPECT_EQ(0, Value(input, keyboard, "FPC_FORWARD"));
    // UP is released before W is pressed, so the second 127 can come only from W.
    input.SetKey("UP", true);
    EXPECT_EQ(127, Value(input, keyboard, "FPC_FORWARD"));
    input.SetKey("UP", false);
    input.SetKey("W", true);
    EXPECT_EQ(127, Value(input, keyboard, "FPC_FORWARD"));

    input.SetPadConnected(2, true);
    // One axis position drives two actions: at -1 the negative half gives FPC_LEFT a positive 127,
    // while FPC_STEER follows the whole axis to -127.
    input.SetAxis(2, "LX", -1.0f);
    input.SetButton(2, "RB", true);
    EXPECT_EQ(127, Value(input, pad, "FPC_LEFT")) << "the negative half";
    EXPECT_EQ(-127, Value(input, pad, "FPC_STEER")) << "the whole axis";
    EXPECT_EQ(127, Value(input, pad, "FPC_UP"));
    // Full travel to the other side must leave the half at 0, not at -127.
    input.SetAxis(2, "LX", 1.0f);
    EXPECT_EQ(0, Value(input, pad, "FPC_LEFT"));
}

TEST(ActionMapXmlReader, RefusedDocumentsSayWhereAndAddNothing)
{
    // Puts a valid map M in front of the body, so the faulty map is number 2 in the messages. It
    // also gives the final count its meaning: a map that was read correctly must not stay behind
    // when a later one is refused.
    const auto doc = [](const std::string& body) {
        return "<ActionMaps><Map Name=\"M\" Device=\"Keyboard\"><Action Name=\"A\" Key=\"K\"/></Map>" + body +
               "</ActionMaps>";
    };
    const struct {
        std::string xml;
        // A fragment looked for anywhere in the message, so the rest of the wording may change
        // freely.
        const char* reason;
    } cases[] = {
        {"<Maps><Map Name=\"M\" Device=\"Keyboard\"/></Maps>", "root"},
        {"<ActionMaps/>", "no Map"},
        {doc("<Map Device=\"Keyboard\"/>"), "map 2: Name expected"},
        {doc("<Map Name=\"two words\" Device=\"Keyboard\"/>"), "map 2: Name expected"},
        {doc("<Map Name=\"M\" Device=\"Mouse\"/>"), "map 2 (M): Device"},
        {doc("<Map Name=\"M\" Device=\"Pad\" Pad=\"4\"/>"), "Pad 0 to 3"},
        {doc("<Map Name=\"M\" Device=\"Pad\"/>"), "Pad 0 to 3"},
        {doc("<Map Name=\"M\" Device=\"Keyboard\"><Action Key=\"K\"/></Map>"), "map 2 (M), action 1: Name"},
        {doc("<Map Name=\"M\" Device=\"Keyboard\"><Action Name=\"A\" Key=\"K\"/><Action Name=\"B\"/></Map>"),
         "action 2: one of Key"},
        {doc("<Map Name=\"M\" Device=\"Keyboard\"><Action Name=\"A\" Key=\"K\" Button=\"B\"/></Map>"), "one of Key"},
        {doc("<Map Name=\"M\" Device=\"Keyboard\"><Action Name=\"A\" Button=\"B\"/></Map>"), "binds keys"},
        {doc("<Map Name=\"M\" Device=\"Pad\" Pad=\"0\"><Action Name=\"A\" Key=\"K\"/></Map>"), "buttons and axes"},
        {doc("<Map Name=\"M\" Device=\"Pad\" Pad=\"0\"><Action Name=\"A\" Button=\"B\" Half=\"+\"/></Map>"),
         "Half belongs"},
        {doc("<Map Name=\"M\" Device=\"Pad\" Pad=\"0\"><Action Name=\"A\" Axis=\"LX\" Half=\"*\"/></Map>"),
         "Half \"+\" or \"-\""},
        // A value that would make another statement of the input's text is not a name.
        {doc("<Map Name=\"M\" Device=\"Keyboard\"><Action Name=\"A\" Key=\"K&#10;map X keyboard\"/></Map>"),
         "control name"},
        {doc("<Map Name=\"M\" Device=\"Keyboard\"><Action Name=\"A#\" Key=\"K\"/></Map>"), "Name expected"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Each case gets its own title, refused0, refused1 and so on, so none can load the image
        // of another.
        const std::string path = ShipImage("refused" + std::to_string(index++), c.xml);
        // A fresh input for each case; with a shared one, a map added by one case would also fail
        // the cases after it.
        ZUN::CInputManager input;
        std::string error;
        EXPECT_FALSE(ActionMapXmlReader::Load(path.c_str(), input, &error)) << c.xml;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.xml << " -> " << error;
        EXPECT_NE(std::string::npos, error.find(path)) << "the reason names the file: " << error;
        EXPECT_EQ(0, input.GetActionMapCount()) << c.xml;
    }
}

TEST(ActionMapXmlReader, AFileThatCannotBeReadIsRefusedWithItsReason)
{
    ZUN::CInputManager input;
    std::string error;
    const std::string missing = QelTest::TempFolder() + "missing.xml";
    EXPECT_FALSE(ActionMapXmlReader::Load(missing.c_str(), input, &error));
    EXPECT_NE(std::string::npos, error.find(missing)) << error;
    // The bare name would already satisfy the search above; requiring over four more characters
    // makes sure that something is said about it.
    EXPECT_GT(error.size(), missing.size() + 4) << "a reason follows the name: " << error;

    // A damaged image.
    WriteText(QelTest::TempFolder() + "damaged.bml", std::string("\0\0\0\0\xFF\xFF\xFF\x7F", 8));
    // Emptied before each load below, so a message from the call before cannot satisfy the check.
    error.clear();
    // The caller passes the .xml name although the damaged bytes are in the .bml beside it, and
    // the message must use the name the caller knows.
    EXPECT_FALSE(ActionMapXmlReader::Load((QelTest::TempFolder() + "damaged.xml").c_str(), input, &error));
    EXPECT_NE(std::string::npos, error.find("damaged.xml")) << error;

    error.clear();
    // With no path there is no name to look for, so any reason will do.
    EXPECT_FALSE(ActionMapXmlReader::Load(nullptr, input, &error));
    EXPECT_FALSE(error.empty());
    // A document that did not load has a null root, so Read must refuse null by itself.
    EXPECT_FALSE(ActionMapXmlReader::Read(nullptr, input, &error));
    EXPECT_EQ(0, input.GetActionMapCount());
}
