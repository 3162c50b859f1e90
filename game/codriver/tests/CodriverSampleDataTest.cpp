// The co-driver's files in the sample installation: the test stage's pace notes, the two
// message trees and the voice's message list with a configuration and a pack for each kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/audio/CodriverVoiceInput.h"
#include "game/audio/CodriverVoicePlayer.h"
#include "game/codriver/CodriverMessageNode.h"
#include "game/codriver/CodriverPacenotesController.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/String.h"

namespace {

class CodriverSampleData : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = ZUN::GetInstallRoot();
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    }
    void TearDown() override
    {
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot(m_root.c_str());
    }
    static bool Exists(std::string rel)
    {
        for (char& c : rel)
            if (c == '\\') c = '/';
        return std::filesystem::exists(std::filesystem::path(QEL_SAMPLE_FILES) / rel);
    }
    std::string m_root;
    uint32_t m_options = 0;
};

TEST_F(CodriverSampleData, TheTestStageCallsItsNotesAndItsSplitPastTheSectorLine)
{
    ZUN::CGrowableArray<CodriverPacenotesController::AudioPacenoteDescriptor> notes;
    ZUN::CGrowableArray<CXR_PaceNoteIcon> icons;
    ASSERT_TRUE(CodriverPacenotesController::ReadFile("Data\\Tracks\\TestStage\\TestStagePacenotes.xml", notes, icons));
    ASSERT_EQ(notes.Count(), 4u);
    EXPECT_STREQ(notes[1].Note(0), "TIME");
    // The stage's second sector begins 100 m in.
    EXPECT_GT(notes[1].Distance, 100.0f);
    for (size_t i = 1; i < notes.Count(); ++i) EXPECT_LT(notes[i - 1].Distance, notes[i].Distance) << "in stage order";
    ASSERT_EQ(icons.Count(), 2u);
    // Each corner is called ahead of it: the left four before the first icon, the right
    // three before the second, by 15 m at least, the finish's call before the finish (176 m).
    EXPECT_STREQ(notes[0].Note(0), "L4");
    EXPECT_LE(notes[0].Distance, icons[0].Distance - 15.0f);
    EXPECT_STREQ(notes[2].Note(0), "R3");
    EXPECT_LE(notes[2].Distance, icons[1].Distance - 15.0f);
    EXPECT_LT(notes[3].Distance, 176.0f);
    EXPECT_NE(CodriverMessageNode::ReadFile("Data/SplitTimes.xml", "SplitTimeList", "SplitTime"), nullptr);
    EXPECT_NE(CodriverMessageNode::ReadFile("Data/CodriverRallyChampionship.xml", "CodriverRallyChampionship", "Node"),
              nullptr);
}

TEST_F(CodriverSampleData, EveryKindOfSpeechHasAConfigurationAndAPackUnderTheMaleVoice)
{
    ScopedXmlDocument audio("Sfx/AudioConfig.xml");
    ASSERT_TRUE(audio.IsLoaded());
    ScopedXmlDocument list("Sfx\\Voice\\Messages.xml");
    ASSERT_TRUE(list.IsLoaded());
    int kinds = 0;
    for (int kind = 0; kind < CodriverVoicePlayer::kKindCount; ++kind)
        for (CXR_XmlElement* e : SoundXml::ElementChildren(list.GetRoot())) {
            if (!SoundXml::NameIs(e, CodriverVoicePlayer::kElementNames[kind])) continue;
            ++kinds;
            const std::string config = SoundXml::Text(e);
            ASSERT_TRUE(Exists(config)) << config;
            ScopedXmlDocument message(config.c_str());
            ASSERT_TRUE(message.IsLoaded()) << config;
            CXR_XmlElement* dictionary = nullptr;
            for (CXR_XmlElement* c : SoundXml::ElementChildren(message.GetRoot()))
                if (SoundXml::NameIs(c, "Dictionary")) dictionary = c;
            ASSERT_NE(dictionary, nullptr) << config;
            std::string pack = SoundXml::Text(dictionary);
            pack.insert(pack.rfind('\\') + 1, "UkEnglish\\Male\\");
            EXPECT_TRUE(Exists(pack)) << pack;
            EXPECT_TRUE(Exists(pack.substr(0, pack.size() - 4) + ".xwb.txt")) << pack;
        }
    EXPECT_EQ(kinds, CodriverVoicePlayer::kKindCount);
}

// A call cut off is never said again: the comments a touch of the car brings (the crash, the
// damage) wait below the pace notes and never cut in.
TEST_F(CodriverSampleData, NoCommentOfATouchCutsAPaceNote)
{
    ScopedXmlDocument list("Sfx\\Voice\\Messages.xml");
    ASSERT_TRUE(list.IsLoaded());
    int priority[CodriverVoicePlayer::kKindCount] = {};
    bool immediately[CodriverVoicePlayer::kKindCount] = {};
    for (CXR_XmlElement* e : SoundXml::ElementChildren(list.GetRoot()))
        for (int kind = 0; kind < CodriverVoicePlayer::kKindCount; ++kind) {
            if (!SoundXml::NameIs(e, CodriverVoicePlayer::kElementNames[kind])) continue;
            priority[kind] = std::atoi(ZUN::Utf16ToUtf8(e->GetAttribute("priority")).c_str());
            immediately[kind] = std::atoi(ZUN::Utf16ToUtf8(e->GetAttribute("play_immediately")).c_str()) != 0;
        }
    for (int kind : {int(CodriverVoiceInput::kCrash), int(CodriverVoiceInput::kDamage)}) {
        EXPECT_FALSE(immediately[kind]) << CodriverVoicePlayer::kElementNames[kind];
        EXPECT_LT(priority[kind], priority[CodriverVoiceInput::kPacenote]) << CodriverVoicePlayer::kElementNames[kind];
    }
}

} // namespace
