// The game audio module: sound libraries by file name and alias, their templates played by
// position and by name, and the menu's swap of the engine ignitions for the rewind set.
#include <gtest/gtest.h>

#include "game/audio/SoundManager.h"
#include "game/flow/modules/GameAudioModule.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/soundlib/tests/SoundTestSupport.h"

namespace {

using ZUN::CObjectId;

// Each test gets three small libraries written to disk by SetUp, loads them through the module and
// checks both the module's own tables and what the sound manager still holds. The module refers to
// libraries by file, so a test that needs another one only has to write it with WriteLibrary and
// load it by its path.
class GameAudio : public SoundTest::Fixture {
protected:
    void SetUp() override
    {
        SoundTest::Fixture::SetUp();
        Start();
        // The ignitions: two variants of one start sound and a stall.
        WriteLibrary("Sfx/EngineIgnitions/EngineIgnitions",
                     {{"IGNITION_1", "Ignition1.wav"}, {"IGNITION_1", "Ignition1b.wav"}, {"STALL", "Stall.wav"}});
        WriteLibrary("Sfx/RororSfx/RororSfx", {{"Rewind_Loop", "Loop.wav"}});
        WriteLibrary("Sfx/Other/Other", {{"Beep", "Beep.wav"}});
    }
    void TearDown() override
    {
        // The module goes before the manager, because its destruction unloads its libraries from
        // the manager. Resetting an already empty pointer does nothing, so a test may destroy the
        // module itself.
        m_audio.reset();
        CXR_SoundManager::DestroyInstance();
        SoundTest::Fixture::TearDown();
    }
    // Writes one library as a pair of files sharing the stem: the bank with one entry per distinct
    // name, and the XML with one wave per listed pair.
    void WriteLibrary(const std::string& stem, const std::vector<std::pair<std::string, std::string>>& waves)
    {
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string text;
        for (const auto& [name, file] : waves) {
            // Repeated names share one bank entry. The ignitions list three pairs under two names,
            // so the bank gets two entries (IGNITION_1 and STALL) while the XML gets three waves,
            // which is why the library counts three templates.
            bool known = false;
            for (const auto& e : entries) known = known || e.name == name;
            if (!known) entries.push_back(SoundTest::Entry(name));
            text += Wave(name, file, 2, false);
        }
        WriteBank(stem + ".xwb", entries);
        WritePack(stem + ".xml", text);
    }
    GameAudioModule& Audio() { return *m_audio; }

    // Built together with the fixture object, so the module exists before SetUp runs.
    std::unique_ptr<GameAudioModule> m_audio = std::make_unique<GameAudioModule>();
};

const CObjectId kIgnitions(GameAudioModule::kEngineIgnitionsAlias);
const CObjectId kRoror(GameAudioModule::kRororSfxAlias);

TEST_F(GameAudio, LibrariesAreFoundByAliasAndByFileName)
{
    Audio().LoadEngineIgnitions();
    // Loading returns nothing, so success is read by looking the library up; the fatal check
    // guards the pointer used below.
    CXR_SoundLib* lib = Audio().FindLibrary(kIgnitions);
    ASSERT_NE(lib, nullptr) << m_manager->GetLastError();
    EXPECT_EQ(lib->GetTemplateCount(), 3);
    // The file name is a key of its own: an id made from it finds the same library as the alias
    // does, yet it does not count as an alias, so one load gives one library and one alias.
    EXPECT_EQ(Audio().FindLibrary(CObjectId(GameAudioModule::kEngineIgnitionsFile)), lib);
    EXPECT_EQ(Audio().FindLibraryByName(GameAudioModule::kEngineIgnitionsFile), lib);
    EXPECT_EQ(Audio().FindLibraryByName(nullptr), nullptr);
    EXPECT_EQ(Audio().FindLibrary(kRoror), nullptr);
    // Loading the same file again, under another alias, records nothing.
    Audio().LoadLibrary(GameAudioModule::kEngineIgnitionsFile, CObjectId("AGAIN"));
    EXPECT_EQ(Audio().FindLibrary(CObjectId("AGAIN")), nullptr);
    EXPECT_EQ(Audio().GetLibraryCount(), 1u);
    EXPECT_EQ(Audio().GetAliasCount(), 1u);
    // A library that does not load leaves both tables as they were.
    Audio().LoadLibrary("Sfx\\Missing\\Missing.xml", CObjectId("MISSING"));
    EXPECT_EQ(Audio().GetLibraryCount(), 1u);
    EXPECT_EQ(Audio().GetAliasCount(), 1u);
    // The empty alias records no alias.
    Audio().LoadLibrary("Sfx\\Other\\Other.xml", CObjectId());
    EXPECT_EQ(Audio().GetLibraryCount(), 2u);
    EXPECT_EQ(Audio().GetAliasCount(), 1u);
    // Unloading by alias drops the library and every alias of it.
    Audio().UnloadLibrary(kIgnitions);
    EXPECT_EQ(Audio().FindLibrary(kIgnitions), nullptr);
    EXPECT_EQ(Audio().FindLibraryByName(GameAudioModule::kEngineIgnitionsFile), nullptr);
    // The other library was loaded without an alias, so dropping the ignitions' single alias takes
    // the count from 1 to 0.
    EXPECT_EQ(Audio().GetAliasCount(), 0u);
    EXPECT_EQ(m_manager->FindSoundLib("Sfx\\EngineIgnitions\\EngineIgnitions.xml"), nullptr) << "released";
}

TEST_F(GameAudio, AnEmptyNameUnloadsTheLibraryOfTheEmptyId)
{
    Audio().LoadLibrary("Sfx\\Other\\Other.xml", CObjectId("OTHER"));
    Audio().LoadEngineIgnitions();
    ASSERT_EQ(Audio().GetLibraryCount(), 2u);
    // Null and the empty string both stand for the empty id here; since neither library is
    // recorded under it, the count stays 2.
    Audio().UnloadLibraryByName("");
    Audio().UnloadLibraryByName(nullptr);
    EXPECT_EQ(Audio().GetLibraryCount(), 2u) << "no library under the empty id";
    // An empty file name never loads, so nothing can sit under the empty id.
    Audio().LoadLibrary("", CObjectId("EMPTY"));
    EXPECT_EQ(Audio().GetLibraryCount(), 2u);
    // The name may be an alias as well as a file name: "OTHER" is only an alias, and the library
    // is then gone under its file name too.
    Audio().UnloadLibraryByName("OTHER");
    EXPECT_EQ(Audio().FindLibraryByName("Sfx\\Other\\Other.xml"), nullptr);
    EXPECT_NE(Audio().FindLibrary(kIgnitions), nullptr);
    Audio().UnloadLibraryByName("ENGINE_IGNITIONS");
    EXPECT_EQ(Audio().GetLibraryCount(), 0u);
}

TEST_F(GameAudio, TemplatesPlayByPositionAndEverySameNamedOne)
{
    Audio().LoadEngineIgnitions();
    CXR_SoundLib* lib = Audio().FindLibrary(kIgnitions);
    ASSERT_NE(lib, nullptr) << m_manager->GetLastError();
    // Three templates have positions 0 to 2, so 3 is the first one refused; a negative position is
    // refused as well.
    EXPECT_FALSE(Audio().PlaySoundAt(kIgnitions, 3)) << "past the count";
    EXPECT_FALSE(Audio().PlaySoundAt(kIgnitions, -1));
    EXPECT_FALSE(Audio().PlaySoundAt(kRoror, 0)) << "not loaded";
    ASSERT_TRUE(Audio().PlaySoundAt(kIgnitions, 2));
    // Positions follow the order the waves were written in, so 2 is the stall and 0 and 1 are the
    // two start variants.
    CXR_Sound* stall = Audio().GetPlayedSound(lib->GetSoundTemplate(2));
    ASSERT_NE(stall, nullptr);
    EXPECT_TRUE(stall->IsPlaying());
    EXPECT_FALSE(stall->IsLooping());
    // Both templates named "IGNITION_1" play, the stall is not touched again.
    EXPECT_TRUE(Audio().PlaySoundByName(kIgnitions, CObjectId("IGNITION_1")));
    for (int i = 0; i < 2; ++i) {
        CXR_Sound* s = Audio().GetPlayedSound(lib->GetSoundTemplate(i));
        ASSERT_NE(s, nullptr) << i;
        EXPECT_TRUE(s->IsPlaying()) << i;
    }
    EXPECT_FALSE(Audio().PlaySoundByName(kIgnitions, CObjectId("NO_SUCH_SOUND")));
    EXPECT_FALSE(Audio().PlaySoundByName(kRoror, CObjectId("IGNITION_1")));
    // Playing again reuses the template's sound.
    const size_t made = lib->GetSoundTemplate(2)->GetSoundCount();
    EXPECT_TRUE(Audio().PlaySoundAt(kIgnitions, 2));
    EXPECT_EQ(lib->GetSoundTemplate(2)->GetSoundCount(), made);
}

TEST_F(GameAudio, TheMenuSwapsTheIgnitionsForTheRewindSetAndHandsOverTheKits)
{
    // The sample's database, read with the sample as the installation; the sounds stay ours.
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/", QEL_SAMPLE_FILES "/");
    // The root goes back to the fixture's folder before the database pointer is checked, because a
    // failed fatal check leaves the test at once. The libraries loaded below are found under this
    // root.
    ASSERT_TRUE(ZUN::SetInstallRoot(m_root.c_str()));
    ASSERT_NE(db, nullptr);
    for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
    ASSERT_GT(DB::GetVehicleCount(), 0u);
    Audio().SetMainMenuActive(true);
    EXPECT_TRUE(Audio().IsMainMenuActive());
    EXPECT_NE(Audio().FindLibrary(kIgnitions), nullptr) << "the main menu loads the ignitions";
    Audio().EnterMenuAudio();
    EXPECT_EQ(Audio().FindLibrary(kIgnitions), nullptr);
    EXPECT_NE(Audio().FindLibrary(kRoror), nullptr);
    CXR_SoundManager* manager = CXR_SoundManager::PeekInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsVehicleAudioKitTableOn());
    // Every vehicle of the database with a known kit.
    size_t withKit = 0;
    for (size_t i = 0; i < DB::GetVehicleCount(); ++i)
        if (DB::FindAudioKit(DB::GetVehicle(i)->m_oAudioKit)) ++withKit;
    // Without this, two empty tables would compare equal and the first entry read below would not
    // exist.
    ASSERT_GT(withKit, 0u);
    ASSERT_EQ(manager->GetVehicleAudioKits().size(), withKit);
    // This depends on the sample's data: a change to its vehicles or kits can change the first
    // entry.
    EXPECT_EQ(manager->GetVehicleAudioKits()[0].kit, CObjectId("KIT_FOUR_CYLINDER").Get64());
    Audio().LeaveMenuAudio();
    EXPECT_EQ(Audio().FindLibrary(kRoror), nullptr);
    EXPECT_FALSE(manager->IsVehicleAudioKitTableOn());
    EXPECT_TRUE(manager->GetVehicleAudioKits().empty());
    // The database is reached through free functions without a handle, so it is shared by the
    // whole process and must not stay loaded for the next test.
    DB::DestroyDatabase();
}

TEST_F(GameAudio, DestructionUnloadsEveryLibrary)
{
    Audio().LoadEngineIgnitions();
    Audio().LoadLibrary("Sfx\\Other\\Other.xml", CObjectId("OTHER"));
    // One sound has been played before the module goes, so unloading is also tested with a
    // template in use.
    ASSERT_TRUE(Audio().PlaySoundAt(CObjectId("OTHER"), 0));
    m_audio.reset();
    EXPECT_EQ(m_manager->FindSoundLib("Sfx\\Other\\Other.xml"), nullptr);
    EXPECT_EQ(m_manager->FindSoundLib("Sfx\\EngineIgnitions\\EngineIgnitions.xml"), nullptr);
}

} // namespace
