// What the dialog tests share: dialog movies written with the movie writer into a folder of
// this test program (the installation root), the options file that lists them as the
// "generic" family, a player whose view factory makes dialog views for them, a font the
// models measure with, the pad confirm and a stepped performance counter.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieActions.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/PlayerCfg.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/PlixMovieSlot.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/widget/DialogSlot.h"
#include "libs/widget/DialogView.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Threads.h"

namespace DialogTest {

inline const std::filesystem::path& Folder()
{
    // Under the program's own temporary folder, which goes with the process.
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::path(QelTest::TempFolder()) / "dialog_tests";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

inline void Write(const std::string& relative, const std::string& text)
{
    const std::filesystem::path p = Folder() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

inline void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path p = Folder() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A dialog movie with `buttons` choice buttons ("BTN_CHOICE00" ...), the three texts and the
// extra objects named: frames 1-3 enter, "FRM_NAV_EN" stops, "FRM_NAV_EXIT" leads to the end
// two frames later. Text objects are 300 x 40; buttons stand 100 apart from x 0.
inline std::vector<uint8_t> DialogMovie(int buttons, const std::vector<std::string>& extraButtons = {},
                                        const std::vector<std::string>& extraClips = {},
                                        const std::vector<std::string>& extraTexts = {})
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineEditText(1, 0, 0, 300, 40, "NoSuchFont", 200, 0xFFFFFFFFu, "");
    // A button's look: a box holding its text "TXT_menu".
    w.DefineShape(2, 0, 0, 90, 30, 0xFF00FF00u);
    w.BeginSprite(3);
    MovieWriter::Place inner;
    inner.character = 2;
    w.PlaceObject2(inner);
    inner.depth = 2;
    inner.character = 1;
    inner.name = "TXT_menu";
    w.PlaceObject2(inner);
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::ButtonRecord record;
    record.character = 3;
    w.DefineButton(4, {record}, MovieActions());
    uint16_t depth = 1;
    std::vector<std::string> texts = {"TXT_TITLE", "TXT_SUBTITLE", "TXT_MAIN"};
    texts.insert(texts.end(), extraTexts.begin(), extraTexts.end());
    for (const std::string& name : texts) {
        MovieWriter::Place p;
        p.depth = depth++;
        p.character = 1;
        p.name = name;
        w.PlaceObject2(p);
    }
    std::vector<std::string> names;
    for (int i = 0; i < buttons; ++i) names.push_back(Widgets::DialogView::ChoiceButtonName(i));
    names.insert(names.end(), extraButtons.begin(), extraButtons.end());
    int index = 0;
    for (const std::string& name : names) {
        MovieWriter::Place p;
        p.depth = depth++;
        p.character = 4;
        p.name = name;
        p.hasMatrix = true;
        p.matrix.tx = 100 * index++;
        p.matrix.ty = 400;
        w.PlaceObject2(p);
    }
    for (const std::string& name : extraClips) {
        MovieWriter::Place p;
        p.depth = depth++;
        p.character = 3;
        p.name = name;
        w.PlaceObject2(p);
    }
    w.ShowFrame();
    w.ShowFrame();
    w.ShowFrame();
    w.FrameLabel("FRM_NAV_EN");
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.FrameLabel("FRM_NAV_EXIT");
    w.DoAction(MovieActions().Play());
    w.ShowFrame();
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// XML text files are parsed while one of these lives (the game reads binary images).
struct ParseXmlText {
    uint32_t options = GetXmlManager()->GetOptions();
    ParseXmlText() { GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml); }
    ~ParseXmlText() { GetXmlManager()->SetOptions(options); }
};

// "Menu\dialog_1" to "Menu\dialog_3" (1 to 3 buttons, growing main text boxes) as the family
// "generic" of "Data\ZOptions.xml", written and read.
// Points the installation at the dialog tests' folder while it lives.
struct DialogInstallation {
    std::string previous = ZUN::GetInstallRoot();
    DialogInstallation() { ZUN::SetInstallRoot(Folder().string().c_str()); }
    ~DialogInstallation()
    {
        ZUN::SetInstallRoot(previous.c_str());
    }
};

// The generic family's three models, listed out of order: the movie of `n` buttons is
// `movie(n)`.
inline void InstallGenericFamily(const std::function<std::vector<uint8_t>(int)>& movie)
{
    for (int n = 1; n <= 3; ++n) WriteBytes("Menu/dialog_" + std::to_string(n) + ".mwf", movie(n));
    Write("Data/ZOptions.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<PlixConfig>
  <Dialog>
    <Family Name="generic">
      <Model Name="Menu\dialog_3.mwf" MainTextFont="DialogFont" MainTextWidth="600" MainTextHeight="100" NButtons="3"/>
      <Model Name="Menu\dialog_1.mwf" MainTextFont="DialogFont" MainTextWidth="200" MainTextHeight="20" NButtons="1"/>
      <Model Name="Menu\dialog_2.mwf" MainTextFont="DialogFont" MainTextWidth="400" MainTextHeight="40" NButtons="2"/>
    </Family>
  </Dialog>
</PlixConfig>
)");
    CXR_ZPlayerCfg::ResetOptions();
    std::string notes;
    ParseXmlText parse;
    ASSERT_TRUE(CXR_ZPlayerCfg::LoadOptions("Data\\ZOptions.xml", &notes)) << notes;
}

// The generic family with the support's own movies.
inline void InstallGenericFamily()
{
    InstallGenericFamily([](int n) { return DialogMovie(n); });
}

// A stepped performance counter (at the counter's frequency, nanoseconds): tests move time
// by hand.
inline int64_t& CounterNow()
{
    static int64_t now = 1000000;
    return now;
}
inline bool SteppedCounter(int64_t* count)
{
    *count = CounterNow();
    return true;
}
inline void AdvanceMilliseconds(int64_t ms)
{
    int64_t frequency = 0;
    ZUN::QueryPerformanceFrequency(&frequency);
    CounterNow() += ms * frequency / 1000;
}

// The player dialogs open on, with a view factory for the dialog movies and a 10-pixel font
// "DialogFont" that the models measure with.
struct DialogPlayer {
    static constexpr float kFrame = 1.0f / 30.0f;
    // The pad the menus read: pad 0's A confirms, B cancels, BACK goes back.
    ZUN::CInputManager engine;
    bool mapsRead = [this] {
        std::string error;
        const bool read = engine.LoadActionMaps("map PLIX_MENU_SCRIPT pad 0\nXR_BUTTON_OK button A\n"
                                                "XR_BUTTON_CANCEL button B\nXR_BUTTON_BACK button BACK\n",
                                                &error);
        EXPECT_TRUE(read) << error;
        engine.SetPadConnected(0, true);
        return read;
    }();
    DialogInstallation installation;
    CXR_ZPlayer player{&engine};
    std::function<CXR_ZView*(CXR_ZFlashFile*, const char*)> make = [](CXR_ZFlashFile* movie, const char*) {
        return new Widgets::DialogView(movie);
    };

    DialogPlayer()
    {
        ZUN::SetPerformanceCounterSource(&SteppedCounter);
        player.AttachCBView([this](CXR_ZFlashFile* movie, const char* name) { return make(movie, name); });
        TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.?", 10, 10, 0.0f, "DialogFont", &player.GetFontMng());
        DialogSlot::SetDialogMoviePlayer(&player);
    }
    ~DialogPlayer()
    {
        DialogSlot::SetDialogMoviePlayer(nullptr);
        ZUN::SetPerformanceCounterSource(nullptr);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            player.Update(kFrame);
            player.Draw(kFrame);
            AdvanceMilliseconds(33);
        }
    }
    // A press and release of a button of pad 0 ("A" confirms, "B" cancels), a frame each,
    // and the frame in which the released button's transition reaches the view.
    void Press(const char* button = "A")
    {
        engine.SetButton(0, button, true);
        Step();
        engine.SetButton(0, button, false);
        Step(2);
    }
    // The same for a named button ("PCBTN_CONFIRM" when nothing has the focus): the frame
    // after a named press handles no input, so the button is held a frame longer.
    void PressNamed(const char* button = "A")
    {
        engine.SetButton(0, button, true);
        Step(2);
        engine.SetButton(0, button, false);
        Step(2);
    }
    // Fonts for every edit text of the movie, so that texts lay out.
    static CXR_ZEditText* Field(CXR_ZFlashFile* movie, const char* name)
    {
        CXR_ZPlacedObj* o = movie ? movie->GetDisplayList()->FindPlacedByName(name) : nullptr;
        return o ? dynamic_cast<CXR_ZEditText*>(o->GetCharacter()) : nullptr;
    }
};

// Records what a listener hears.
struct Heard : Widgets::IDialogResponseListener {
    std::vector<ZUN::CObjectId> ids;
    std::vector<ZUN::GVariant> values;
    void SetResponse(const ZUN::CObjectId& id, const ZUN::GVariant& value) override
    {
        ids.push_back(id);
        values.push_back(value);
    }
};

} // namespace DialogTest
