/*
 * Writes XML texts to files, loads them into a player's navigation configurations or into a colour
 * table, and checks what is kept, replaced or refused. Every test holds a ParseXml for its whole
 * length, because the reading options belong to the manager that GetXmlManager returns and outlive
 * the test. Navigation takes two steps: LoadNavigationConfig files the configurations by key in
 * the player, then ApplyNavigationConfig writes one of them into a movie's navigation manager.
 * Colours go from Load straight to Find. A load that fails has to leave the tables as they were.
 */
#include "libs/plixplayer/ColorsDictionary.h"
#include "libs/plixplayer/NavigationInputConfiguration.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"
#include "libs/xmllib/XmlMng.h"

namespace {
// Reads XML text (the tools' way) while alive.
struct ParseXml {
    // The initializer runs before the constructor's body, so this holds the options as they were
    // before the change.
    uint32_t options = GetXmlManager()->GetOptions();
    ParseXml() { GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml); }
    // Puts the whole earlier value back, also when an ASSERT leaves the test early.
    ~ParseXml() { GetXmlManager()->SetOptions(options); }
};

std::string WriteText(const std::string& name, const std::string& text)
{
    return MovieTest::Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}
} // namespace

TEST(NavigationInputConfiguration, ALaterKeyReplacesAndAnUnknownIdEmptiesTheTable)
{
    ParseXml parse;
    const std::string file = WriteText("Config/Nav.xml", R"(<NavigationInputConfigurations>
  <NavigationInputConfiguration Key="DEFAULT_INPUT_CONFIGURATION">
    <Entry Action="XR_BUTTON_OK" NavigationObj="PCBTN_CONFIRM"/>
    <Entry Action="XR_BUTTON_BACK" NavigationObj="PCBTN_REPLACED"/>
  </NavigationInputConfiguration>
  <NavigationInputConfiguration Key="OPTIONS">
    <Entry Action="XR_BUTTON_BACK" NavigationObj="PCBTN_LEAVE"/>
  </NavigationInputConfiguration>
  <NavigationInputConfiguration Key="DEFAULT_INPUT_CONFIGURATION">
    <Entry Action="XR_BUTTON_OK" NavigationObj="PCBTN_GO"/>
    <Entry Action="xr_button_ok" NavigationObj="PCBTN_LOWER"/>
    <Entry Action="XR_BUTTON7" NavigationObj="PCBTN_SEVEN"/>
    <Entry Action="XR_BUTTON1" NavigationObj=""/>
    <Entry NavigationObj="PCBTN_NONE"/>
  </NavigationInputConfiguration>
  <NavigationInputConfiguration><Entry Action="XR_BUTTON2" NavigationObj="KEYLESS"/></NavigationInputConfiguration>
</NavigationInputConfigurations>)");
    CXR_ZPlayer player;
    std::string error;
    ASSERT_TRUE(player.LoadNavigationConfig(file.c_str(), &error)) << error;
    // Three configurations carry a key but two share one, and the last has none:
    // DEFAULT_INPUT_CONFIGURATION and OPTIONS remain.
    EXPECT_EQ(2u, player.GetNavigationConfig().GetCount());
    CXR_ZFlashFile* movie = MovieTest::Open(player, MovieTest::EmptyFrames(2));
    CXR_ZNavigationMng& nav = *movie->GetNavigationMng();
    EXPECT_EQ(9u, nav.GetButtonObjectNameCount()) << "the built-in table";
    player.ApplyNavigationConfig(nav, ZUN::CObjectId(NavigationInputConfiguration::kDefaultKey));
    // Of the five entries two count: XR_BUTTON_OK gives code 22 and XR_BUTTON7 gives 33. The
    // lower-case action, the empty object name and the missing action each add nothing, and the
    // lower-case one does not overwrite PCBTN_GO either.
    EXPECT_EQ(2u, nav.GetButtonObjectNameCount());
    EXPECT_STREQ("PCBTN_GO", nav.GetButtonObjectName(22));
    EXPECT_STREQ("PCBTN_SEVEN", nav.GetButtonObjectName(33));
    EXPECT_EQ(nullptr, nav.GetButtonObjectName(25)) << "the first configuration of the key is gone whole";
    player.ApplyNavigationConfig(nav, ZUN::CObjectId("OPTIONS"));
    EXPECT_STREQ("PCBTN_LEAVE", nav.GetButtonObjectName(25));
    // Applying replaces the table rather than merging into it: codes 22 and 33 from the step
    // before are gone.
    EXPECT_EQ(1u, nav.GetButtonObjectNameCount());
    player.ApplyNavigationConfig(nav, ZUN::CObjectId("NO_SUCH_SCREEN"));
    EXPECT_EQ(0u, nav.GetButtonObjectNameCount());
}

TEST(ColorsDictionary, AFileAddsAtMost128ColoursAndTheFirstOfANameStays)
{
    ParseXml parse;
    std::string text = "<Colors>\n<Color Name=\"Red\" r=\"255\" g=\"0\" b=\"0\" a=\"128\"/>\n"
                       "<Color Name=\"Red\" r=\"0\" g=\"0\" b=\"255\" a=\"255\"/>\n"
                       "<Color Name=\"Alarm\" Template=\"Red\"/>\n<Color Name=\"Ghost\" Template=\"Nothing\"/>\n";
    // Red and Alarm take two of the 128 places; the second Red and the unresolved Ghost take none.
    // That leaves 126 for this run, C0 to C125.
    for (int i = 0; i < 140; ++i) text += "<Color Name=\"C" + std::to_string(i) + "\" r=\"1\" g=\"2\" b=\"3\" a=\"4\"/>\n";
    text += "</Colors>";
    ColorsDictionary colours;
    std::string error;
    ASSERT_TRUE(colours.Load(WriteText("Colours/Many.xml", text).c_str(), &error)) << error;
    EXPECT_EQ(128u, colours.GetCount());
    uint32_t argb = 0;
    ASSERT_TRUE(colours.Find(ZUN::CObjectId("Red"), &argb));
    // Packed as alpha, red, green, blue: a=128 gives 0x80 on top and r=255 gives 0xFF below it.
    // The second, blue Red would have given 0xFF0000FF.
    EXPECT_EQ(0x80FF0000u, argb);
    ASSERT_TRUE(colours.Find(ZUN::CObjectId("Alarm"), &argb));
    EXPECT_EQ(0x80FF0000u, argb);
    EXPECT_FALSE(colours.Find(ZUN::CObjectId("Ghost"), &argb));
    EXPECT_TRUE(colours.Find(ZUN::CObjectId("C125"), &argb));
    EXPECT_FALSE(colours.Find(ZUN::CObjectId("C126"), &argb)) << "the 129th colour";
    // The table already holds 128 colours here, yet the copy is found: the limit met in loading
    // does not stop CopyEntry.
    colours.CopyEntry(ZUN::CObjectId("Copy"), ZUN::CObjectId("C0"));
    ASSERT_TRUE(colours.Find(ZUN::CObjectId("Copy"), &argb));
    EXPECT_EQ(0x04010203u, argb);
}

TEST(NavigationInputConfiguration, DamagedFilesAddNothingAndSayWhy)
{
    ParseXml parse;
    CXR_ZPlayer player;
    std::string error;
    const std::string broken = WriteText("Config/Broken.xml", "<NavigationInputConfigurations><Navigation");
    EXPECT_FALSE(player.LoadNavigationConfig(broken.c_str(), &error));
    EXPECT_NE(std::string::npos, error.find("Broken.xml")) << error;
    EXPECT_EQ(0u, player.GetNavigationConfig().GetCount());

    ColorsDictionary colours;
    // With one entry present beforehand, a count of 1 after a failed load shows both that nothing
    // was added and that nothing was cleared.
    colours.Set(ZUN::CObjectId("Kept"), 0xFF00FF00u);
    // The first three texts open with a colour that is accepted, so the error comes after A has
    // been read; a loader storing colours as it goes would leave A behind. The faults are a
    // channel above 255, a missing name, a channel that is no number, and a text cut off inside a
    // tag.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"<Colors><Color Name=\"A\" r=\"1\" g=\"2\" b=\"3\" a=\"4\"/><Color Name=\"B\" r=\"300\"/></Colors>", "\"r\""},
        {"<Colors><Color Name=\"A\" r=\"1\"/><Color g=\"2\"/></Colors>", "no \"Name\""},
        {"<Colors><Color Name=\"A\" r=\"1\" g=\"x\"/></Colors>", "\"g\""},
        {"<Colors><Color", "cannot be read"},
    };
    // The same table serves all the cases, so a colour leaking from one would also fail the later
    // ones.
    for (const auto& c : cases) {
        EXPECT_FALSE(colours.Load(WriteText("Colours/Bad.xml", c.text).c_str(), &error)) << c.text;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        EXPECT_NE(std::string::npos, error.find("Bad.xml")) << error;
        EXPECT_EQ(1u, colours.GetCount()) << "nothing added: " << c.text;
    }
}
