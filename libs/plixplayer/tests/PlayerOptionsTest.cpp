// The UI options file: mouse timings and the clear colour (the first of two wins), section
// and alignment words in any letter case, and the dialog model a text and a button count
// pick from a family.
#include <gtest/gtest.h>

#include <string>

#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/plixplayer/PlayerCfg.h"
#include "libs/plixplayer/PlixDialogModel.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/text/TextEntry.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// Reads the options text through the XML text parser.
bool ReadOptionsText(const std::string& text, std::string* notes)
{
    // The text's length is part of the file name, so texts of different lengths get separate files
    // and one of equal length overwrites the earlier.
    const std::string path = MovieTest::Write("Data/ZOptions_" + std::to_string(text.size()) + ".xml",
                                              std::vector<uint8_t>(text.begin(), text.end()));
    // The XML manager is shared by the whole process. Its options are saved here and put back
    // after the load, whether or not the load succeeds, so that other tests see no change.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    const bool read = CXR_ZPlayerCfg::LoadOptions(path.c_str(), notes);
    GetXmlManager()->SetOptions(options);
    return read;
}

// The models stand out of order (three, one, two) so that sorting shows. The second clear colour
// must lose to the first, the model in "none" has no name and is not kept, and <Wrong/> must be
// noted without failing the load.
const char* const kOptions = R"(<?xml version="1.0"?>
<PlixConfig>
  <mouse><FADEIN Time="0.25"/><Standby Time="7.5"/><Wheel Time="3"/></mouse>
  <Render>
    <ClearColor R="1" G="2" B="3" A="4"/>
    <ClearColor R="255" G="255" B="255" A="255"/>
  </Render>
  <Dialog>
    <Family Name="generic">
      <Model Name="three" MainTextFont="DialogFont" MainTextWidth="400" MainTextHeight="100" NButtons="3"/>
      <Model Name="one" MainTextFont="DialogFont" MainTextWidth="200" MainTextHeight="10" NButtons="1" MainTextHAlign="RIGHT"/>
      <Model Name="two" MainTextFont="DialogFont" MainTextWidth="300" MainTextHeight="10" NButtons="2" MainTextHAlign="diagonal" MainTextVAlign="Bottom"/>
    </Family>
    <Family Name="open"><Model Name="any"/></Family>
    <Family Name="none"><Model MainTextFont="DialogFont"/></Family>
    <Wrong/>
  </Dialog>
</PlixConfig>
)";

struct Options : testing::Test {
    CXR_ZFontMng fonts;
    void SetUp() override
    {
        // The options are static and outlive a test, so they are reset both before loading and in
        // TearDown. Without this, values from an earlier test could pass for defaults.
        CXR_ZPlayerCfg::ResetOptions();
        std::string notes;
        ASSERT_TRUE(ReadOptionsText(kOptions, &notes)) << notes;
        EXPECT_NE(notes.find("Wrong"), std::string::npos) << notes;
        // 10 pixels a character, one line 10 high; the manager releases the font.
        TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, 10, 0.0f, "DialogFont", &fonts);
    }
    void TearDown() override { CXR_ZPlayerCfg::ResetOptions(); }
    // Runs the choice of a model for one text and button count against the fixture's font; a null
    // result means that the family offers none.
    const PlixDialogModel* Pick(const char16_t* text, uint32_t buttons, const char* family = "generic")
    {
        TextLib::TextEntry entry;
        entry.SetText(text);
        return PlixDialogModel::PickModel(entry, buttons, family, nullptr, &fonts, nullptr);
    }
};

TEST_F(Options, TimingsAndTheFirstClearColourWinWhateverTheLetterCase)
{
    EXPECT_FLOAT_EQ(CXR_ZPlayerCfg::GetMouseFadeInTime(), 0.25f) << "\"mouse\" and \"FADEIN\" read";
    // The options text has no fade-out entry, so loading the other mouse times must leave this one
    // alone.
    EXPECT_FLOAT_EQ(CXR_ZPlayerCfg::GetMouseFadeOutTime(), 0.3f) << "the default stays";
    EXPECT_FLOAT_EQ(CXR_ZPlayerCfg::GetMouseStandbyTime(), 7.5f);
    // The colour is packed with alpha in the top byte, then red, green and blue: A=4, R=1, G=2,
    // B=3 give 0x04010203.
    EXPECT_EQ(CXR_ZPlayerCfg::GetClearColor(), 0x04010203u) << "the first ClearColor in the file wins";
}

TEST_F(Options, ModelsAreSortedAndAlignmentsRead)
{
    const CXR_ZPlayerCfg::ModelList* models = CXR_ZPlayerCfg::FindDialogFamily("generic");
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(models->size(), 3u);
    // The file lists "three" first, so this order comes from sorting. The button count, the width
    // and the height never fall from one model to the next.
    EXPECT_EQ((*models)[0].m_szName, "one");
    EXPECT_EQ((*models)[1].m_szName, "two");
    EXPECT_EQ((*models)[2].m_szName, "three");
    EXPECT_EQ((*models)[0].m_iHAlign, PlixDialogModel::kRight) << "\"RIGHT\"";
    EXPECT_EQ((*models)[0].m_iVAlign, PlixDialogModel::kTop) << "the default";
    EXPECT_EQ((*models)[1].m_iHAlign, PlixDialogModel::kCentred) << "an unknown word centres";
    EXPECT_EQ((*models)[1].m_iVAlign, PlixDialogModel::kBottom);
    EXPECT_EQ(CXR_ZPlayerCfg::FindDialogFamily("unknown"), nullptr);
}

TEST_F(Options, TheSmallestModelThatFitsTheButtonsAndTheTextIsPicked)
{
    // At 10 pixels a character "YES OR NO" is 90 wide and would fit the 200 of "one", so its two
    // buttons are what move it to "two". The long text cannot fit the single line of "one" or
    // "two", which leaves "three".
    struct Case {
        const char16_t* text;
        uint32_t buttons;
        const char* family;
        const char* model; // null: none
    } cases[] = {
        {u"YES OR NO", 2, "generic", "two"},
        {u"OK", 1, "generic", "one"},
        {u"OK", 0, "generic", "one"},
        {u"A TEXT OF TWENTY SIX CHARS", 1, "generic", "two"}, // 260 wide: past the one-button box
        {u"A TEXT TOO LONG FOR EVERY BOX OF THE FAMILY ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ "
         u"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRST",
         1, "generic", "three"},
        {u"OK", 9, "generic", "three"}, // too many buttons everywhere: the last
        {u"OK", 9, "open", "any"},      // no "NButtons": any count
        {u"OK", 1, "none", nullptr},    // a family without models
        {u"OK", 1, "unknown", nullptr},
    };
    for (const Case& c : cases) {
        const PlixDialogModel* model = Pick(c.text, c.buttons, c.family);
        // A family without usable models and an unknown family both give null, so the name check
        // below is skipped for them.
        if (!c.model) {
            EXPECT_EQ(model, nullptr) << c.family;
            continue;
        }
        ASSERT_NE(model, nullptr) << c.family;
        EXPECT_EQ(model->m_szName, c.model) << c.buttons << " buttons in " << c.family;
    }
}

TEST_F(Options, AModelWhoseFontIsMissingFitsNoText)
{
    PlixDialogModel model;
    model.m_szMainTextFont = "Missing";
    model.m_bHasTextBox = true;
    // The box is far larger than "OK" needs (20 by 10), so size cannot be the reason for the first
    // refusal.
    model.m_uiMainTextWidth = 1000;
    model.m_uiMainTextHeight = 1000;
    TextLib::TextEntry text;
    text.SetText(u"OK");
    EXPECT_FALSE(model.Fits(text, nullptr, 0, &fonts, nullptr));
    // Only the font name changes between the two checks, which pins the refusal on the missing
    // font.
    model.m_szMainTextFont = "DialogFont";
    EXPECT_TRUE(model.Fits(text, nullptr, 0, &fonts, nullptr));
}

TEST(OptionsFile, AnUnreadableFileChangesNothingAndSaysWhyAndLongNamesAreCut)
{
    CXR_ZPlayerCfg::ResetOptions();
    std::string notes;
    // Mouse and PlixConfig are never closed, so the parse fails. The standby time of 3 seen before
    // the break must not be applied, and the default 15 stays.
    EXPECT_FALSE(ReadOptionsText("<PlixConfig><Mouse><Standby Time=\"3\"/>", &notes));
    EXPECT_NE(notes.find("cannot be read"), std::string::npos) << notes;
    EXPECT_FLOAT_EQ(CXR_ZPlayerCfg::GetMouseStandbyTime(), 15.0f);
    // 80 characters against a limit of 63: the load still succeeds, the name is cut, and the notes
    // report it.
    const std::string longName(80, 'M');
    ASSERT_TRUE(ReadOptionsText("<PlixConfig><Dialog><Family Name=\"f\"><Model Name=\"" + longName +
                                    "\"/></Family></Dialog></PlixConfig>",
                                &notes));
    EXPECT_NE(notes.find("cut to 63"), std::string::npos) << notes;
    const CXR_ZPlayerCfg::ModelList* models = CXR_ZPlayerCfg::FindDialogFamily("f");
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(models->size(), 1u);
    EXPECT_EQ((*models)[0].m_szName, std::string(63, 'M'));
    // This test has no fixture to reset the shared options, so it does it itself.
    CXR_ZPlayerCfg::ResetOptions();
}

} // namespace
