// "Config.ini" as a Windows profile file: reading values as the profile functions do, the
// encodings a Windows-written file may have, and rewriting without losing anything.
#include "startdeck/core/IniFile.h"

#include "StartdeckTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Startdeck;

namespace {

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string Utf16Le(const std::u16string& s)
{
    std::string out = "\xFF\xFE";
    for (char16_t c : s) {
        out.push_back(char(c & 0xFF));
        out.push_back(char(c >> 8));
    }
    return out;
}

} // namespace

TEST(IniFile, IntegersReadAsTheProfileFunctionsDo)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"64", 64}, {" 7 ", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-5", 0}, {"+3", 3},
                 {"99999999999", INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(ProfileTextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(IniFile, SectionsAndKeysIgnoreCaseAndTheFirstOneCounts)
{
    const std::string text = "; written by hand\r\n"
                             "[video configuration]\r\n"
                             "  width = 1280 \r\n"
                             "WIDTH=800\r\n"
                             "Title=\"quoted text\"\r\n"
                             "[Video Configuration]\r\n"
                             "Height=720\r\n";
    IniFile ini;
    auto b = Bytes(text);
    ini.Parse(b.data(), b.size());
    EXPECT_EQ(ini.Get("Video Configuration", "Width"), "1280");
    EXPECT_EQ(ini.Get("VIDEO CONFIGURATION", "title"), "quoted text");
    EXPECT_FALSE(ini.Get("Video Configuration", "Height")) << "only the first section of a name counts";
    EXPECT_FALSE(ini.Get("Audio Configuration", "Width"));
}

TEST(IniFile, SetKeepsCommentsOrderAndLineEnds)
{
    const std::string text = "; keep me\r\n[Language]\r\nLanguageID=9\r\n\r\n[Audio Configuration]\r\nVoices=16\r\n";
    IniFile ini;
    auto b = Bytes(text);
    ini.Parse(b.data(), b.size());
    ini.Set("language", "languageid", "12");
    ini.Set("Language", "Extra", "1");
    ini.Set("Video Configuration", "Width", "1024");
    auto out = ini.Serialize();
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "; keep me\r\n[Language]\r\nLanguageID=12\r\nExtra=1\r\n\r\n[Audio Configuration]\r\nVoices=16\r\n"
              "\r\n[Video Configuration]\r\nWidth=1024\r\n");
}

TEST(IniFile, Utf16FileIsReadAndStaysUtf16)
{
    StartdeckTest::ScratchFolder scratch;
    scratch.Write(scratch.Ini(), Utf16Le(u"[Audio Configuration]\r\nSpeakers=5.1\r\nName=H\u00F6rer\r\n"));
    EXPECT_EQ(ReadProfileString(scratch.Ini(), "Audio Configuration", "Speakers", "Stereo"), "5.1");
    EXPECT_EQ(ReadProfileString(scratch.Ini(), "Audio Configuration", "Name", ""), "H\xC3\xB6rer");

    std::string error;
    ASSERT_TRUE(WriteProfileInt(scratch.Ini(), "Audio Configuration", "Mute", 1, &error)) << error;
    EXPECT_EQ(scratch.Read(scratch.Ini()),
              Utf16Le(u"[Audio Configuration]\r\nSpeakers=5.1\r\nName=H\u00F6rer\r\nMute=1\r\n"));
}

TEST(IniFile, Utf8WithBomAndLegacyCodePage)
{
    StartdeckTest::ScratchFolder scratch;
    scratch.Write(scratch.Ini(), "\xEF\xBB\xBF[Language]\nLanguageID=16\n");
    EXPECT_EQ(ReadProfileInt(scratch.Ini(), "Language", "LanguageID", 0), 16);
    std::string error;
    ASSERT_TRUE(WriteProfileInt(scratch.Ini(), "Language", "LanguageID", 7, &error)) << error;
    EXPECT_EQ(scratch.Read(scratch.Ini()), "\xEF\xBB\xBF[Language]\nLanguageID=7\n");

    // A line that is not UTF-8 (an older code page, damage) is not read, and stays as it is
    // when the file is written; so does everything else.
    const std::string legacy = "[Audio Configuration]\nName=Caf\xE9\nTitle=H\xC3\xB6rer\n";
    scratch.Write(scratch.Ini(), legacy);
    EXPECT_FALSE(ReadProfileValue(scratch.Ini(), "Audio Configuration", "Name"));
    EXPECT_EQ(ReadProfileString(scratch.Ini(), "Audio Configuration", "Title", ""), "H\xC3\xB6rer");
    ASSERT_TRUE(WriteProfileInt(scratch.Ini(), "Audio Configuration", "Mute", 1, &error)) << error;
    EXPECT_EQ(scratch.Read(scratch.Ini()), legacy + "Mute=1\n");
}

TEST(IniFile, ParsedBytesAreWrittenBackUnchanged)
{
    const std::string cases[] = {
        "",
        "[Language]\nLanguageID=9",                        // no end on the last line
        "[A]\r\nx=1\n\ny=2\r\n",                          // line ends of both kinds
        "\xEF\xBB\xBF[A]\r\n; \xFF\xFE stray\r\n",           // byte-order mark, bytes that are not UTF-8
        "\xC0\x80\n\xED\xA0\x80\n\xF4\x90\x80\x80\n\xE2\x82\n", // overlong, surrogate, too high, cut short
        "a\rb\n\r\n\n",                                   // a lone CR is part of its line
        Utf16Le(u"[A]\r\nx=1\r\n") + std::string("\x00\xD8\n\x00", 4), // UTF-16 with a lone surrogate
        Utf16Le(u"[A]\nx=1") + "\x41",                       // an odd last byte
    };
    for (const std::string& c : cases) {
        IniFile ini;
        auto b = Bytes(c);
        ini.Parse(b.data(), b.size());
        auto out = ini.Serialize();
        EXPECT_EQ(std::string(out.begin(), out.end()), c);
    }

    IniFile ini;
    auto b = Bytes(cases[4]);
    ini.Parse(b.data(), b.size());
    EXPECT_EQ(ini.UnreadableLines(), (std::vector<size_t>{1, 2, 3, 4}));
    b = Bytes(cases[6]);
    ini.Parse(b.data(), b.size());
    EXPECT_EQ(ini.UnreadableLines(), (std::vector<size_t>{3}));
    EXPECT_EQ(ini.Get("A", "x"), "1");
}

TEST(IniFile, AddedKeysTakeTheFilesLineEnds)
{
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"[A]\r\nx=1", "[A]\r\nx=1\r\ny=2\r\n"},
        {"[B]\r\nz=0\n", "[B]\r\nz=0\n\r\n[A]\r\ny=2\r\n"},
        {"; only a comment", "; only a comment\n\n[A]\ny=2\n"},
        {"[A]\n; \xE9t\xE9\n\n", "[A]\n; \xE9t\xE9\ny=2\n\n"},
    };
    for (const auto& c : cases) {
        IniFile ini;
        auto b = Bytes(c.before);
        ini.Parse(b.data(), b.size());
        ini.Set("A", "y", "2");
        auto out = ini.Serialize();
        EXPECT_EQ(std::string(out.begin(), out.end()), c.after);
    }
}

TEST(IniFile, UnreadableSectionLineStillEndsTheSectionBeforeIt)
{
    const std::string text = "[Video Configuration]\nWidth=800\n[Vid\xE9o]\nHeight=600\n";
    IniFile ini;
    auto b = Bytes(text);
    ini.Parse(b.data(), b.size());
    EXPECT_EQ(ini.Get("Video Configuration", "Width"), "800");
    EXPECT_FALSE(ini.Get("Video Configuration", "Height"));
    ini.Set("Video Configuration", "Height", "768");
    auto out = ini.Serialize();
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "[Video Configuration]\nWidth=800\nHeight=768\n[Vid\xE9o]\nHeight=600\n");
}

TEST(IniFile, KeysOfASectionAreWrittenTogether)
{
    StartdeckTest::ScratchFolder scratch;
    scratch.Write(scratch.Ini(), "[Video Configuration]\r\nWidth=800\r\n[Language]\r\nLanguageID=9\r\n");
    std::string error;
    ASSERT_TRUE(WriteProfileStrings(scratch.Ini(), "Video Configuration",
                                    {{"DeviceID", 0}, {"Width", 1024}, {"Speakers", std::string("5.1")}}, &error))
        << error;
    EXPECT_EQ(scratch.Read(scratch.Ini()),
              "[Video Configuration]\r\nWidth=1024\r\nDeviceID=0\r\nSpeakers=5.1\r\n[Language]\r\nLanguageID=9\r\n");

    const IniFile ini = ReadProfileFile(scratch.Ini());
    EXPECT_EQ(ini.GetInt("Video Configuration", "Width", 640), 1024);
    EXPECT_EQ(ini.GetInt("Video Configuration", "Height", 480), 480);
    EXPECT_EQ(ini.GetString("video configuration", "speakers", "Stereo"), "5.1");
    EXPECT_FALSE(ReadProfileFile(scratch.Root() + "/missing.ini").Get("Language", "LanguageID"));
}

TEST(IniFile, MissingFileOrKeyGivesTheDefault)
{
    StartdeckTest::ScratchFolder scratch;
    EXPECT_EQ(ReadProfileInt(scratch.Ini(), "Video Configuration", "Width", 640), 640);
    scratch.Write(scratch.Ini(), "[Language]\nLanguageID=9\n");
    EXPECT_EQ(ReadProfileInt(scratch.Ini(), "Video Configuration", "Width", 640), 640);
    EXPECT_EQ(ReadProfileString(scratch.Ini(), "Audio Configuration", "Speakers", "Stereo"), "Stereo");
    EXPECT_FALSE(ReadProfileValue(scratch.Ini(), "Audio Configuration", "Speakers"));
}

TEST(IniFile, FailedWriteIsReportedAndLosesNothing)
{
    StartdeckTest::ScratchFolder scratch;
    std::string error;
    EXPECT_FALSE(WriteProfileInt(scratch.Root() + "/no/such/folder/Config.ini", "Language", "LanguageID", 9, &error));
    EXPECT_FALSE(error.empty());

    // A file too large to be read whole is not rewritten from the part that was read.
    std::string big = "[Language]\nLanguageID=9\n; " + std::string(2 << 20, 'x') + "\n";
    scratch.Write(scratch.Ini(), big);
    error.clear();
    EXPECT_FALSE(WriteProfileInt(scratch.Ini(), "Language", "LanguageID", 12, &error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(scratch.Ini()), big.size());
}

TEST(IniFile, WritesReplaceTheFileInsteadOfWritingOverIt)
{
    StartdeckTest::ScratchFolder scratch;
    const std::string old = "[Language]\nLanguageID=9\n";
    scratch.Write(scratch.Ini(), old);
    StartdeckTest::SetMode(scratch.Ini(), 0644);
    const std::string second = scratch.Root() + "/second-name";
    std::filesystem::create_hard_link(scratch.Ini(), second);
    std::string error;
    ASSERT_TRUE(WriteProfileInt(scratch.Ini(), "Language", "LanguageID", 12, &error)) << error;
    EXPECT_EQ(scratch.Read(scratch.Ini()), "[Language]\nLanguageID=12\n");
    EXPECT_EQ(scratch.Read(second), old) << "the old file was written over instead of replaced";
    EXPECT_EQ(StartdeckTest::Mode(scratch.Ini()), 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Folder()), {}), 1)
        << "no temporary file left behind";
}
