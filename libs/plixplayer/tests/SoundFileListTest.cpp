// The UI's sound file list: its files kept in order and once each, and a list that is not
// one refused with the reason, nothing kept from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/plixplayer/PlayerSndMng.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// Writes the text to a file and loads it from there, so the path and its error message take the
// usual route. The XML manager is shared, so its options are switched to parsing text for this one
// load and put back before returning, whether the load succeeded or not.
bool LoadListText(CXR_ZPlayerSndMng& sounds, const std::string& name, const std::string& text, std::string* error)
{
    const std::string path =
        MovieTest::Write("Sfx/" + name + ".xml", std::vector<uint8_t>(text.begin(), text.end()));
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    const bool read = sounds.LoadFileList(path.c_str(), error);
    GetXmlManager()->SetOptions(options);
    return read;
}

} // namespace

// Paths are compared without regard to case, both when listing and when looking up. The third
// entry repeats the first in other capitals and is dropped, and the first spelling is the one
// kept. A null name is simply not listed.
TEST(SoundFileList, TheFilesAreKeptInOrderEachOnce)
{
    CXR_ZPlayerSndMng sounds;
    std::string error;
    ASSERT_TRUE(LoadListText(sounds, "Listed",
                             "<SoundFileList>\n  <!-- the menu's loose songs -->\n"
                             "  <File Path=\"Music\\MenuLoose.wav\"/>\n  <File Path=\"Sfx\\Intro.wav\"/>\n"
                             "  <File Path=\"MUSIC\\menuloose.WAV\"/>\n</SoundFileList>\n",
                             &error))
        << error;
    EXPECT_EQ(sounds.GetFileList(), (std::vector<std::string>{"Music\\MenuLoose.wav", "Sfx\\Intro.wav"}));
    EXPECT_TRUE(sounds.IsListedFile("music\\menuloose.wav"));
    EXPECT_FALSE(sounds.IsListedFile("Music\\Other.wav"));
    EXPECT_FALSE(sounds.IsListedFile(nullptr));
}

TEST(SoundFileList, AListThatIsNotOneIsRefusedWithTheReasonAndNothingKept)
{
    const struct {
        const char* name;
        const char* text;
        const char* reason;
    } cases[] = {
        {"Root", "<Sounds><File Path=\"a.wav\"/></Sounds>", "its root is <Sounds>, not <SoundFileList>"},
        {"Element", "<SoundFileList><File Path=\"a.wav\"/><Song Path=\"b.wav\"/></SoundFileList>",
         "entry 2 is <Song>, not <File>"},
        {"NoPath", "<SoundFileList><File Path=\"a.wav\"/><File/></SoundFileList>", "entry 2 has no Path"},
        {"EmptyPath", "<SoundFileList><File Path=\"\"/></SoundFileList>", "entry 1 has no Path"},
        {"Broken", "<SoundFileList><File Path=\"a.wav\">", "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CXR_ZPlayerSndMng sounds;
        std::string error;
        // A good list goes in first, so the empty list at the end shows that a refused load also
        // clears what was there before. In the Element and NoPath cases the valid a.wav ahead of
        // the bad entry is not kept either. Entries are counted from 1.
        ASSERT_TRUE(LoadListText(sounds, "Kept", "<SoundFileList><File Path=\"kept.wav\"/></SoundFileList>", &error));
        EXPECT_FALSE(LoadListText(sounds, c.name, c.text, &error));
        EXPECT_NE(error.find(std::string(c.name) + ".xml: " + c.reason), std::string::npos) << error;
        EXPECT_TRUE(sounds.GetFileList().empty());
    }
    CXR_ZPlayerSndMng sounds;
    std::string error;
    EXPECT_FALSE(sounds.LoadFileList("Sfx\\Missing.xml", &error));
    // A missing file gives the same reason as a malformed one, after the path exactly as it was
    // passed in.
    EXPECT_EQ(error, "Sfx\\Missing.xml: cannot be read");
}
