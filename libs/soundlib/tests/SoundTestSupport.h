// What the sound library's tests share: a data root of their own with the recording device,
// XML read as text, and writers for banks, WAV files, packs, albums and jukebox files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Mixer.h"
#include "libs/soundlib/Sound.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/WaveBankFile.h"
#include "platform/engine/WaveFile.h"
#include "cmake/TestTempFolder.h"

namespace SoundTest {

// A bank entry of `ms` milliseconds of mono silence at `rate`.
inline ZUN::WaveBankFile::SourceEntry Entry(const std::string& name, uint32_t rate = 22050, uint32_t ms = 1000)
{
    return {name, rate, 1, std::vector<int16_t>(size_t(uint64_t(rate) * ms / 1000), 0)};
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::path(QelTest::TempFolder()) /
                 (std::string("qel_sound_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        m_previousRoot = ZUN::GetInstallRoot();
        ASSERT_TRUE(ZUN::SetInstallRoot(m_root.c_str()));
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        m_liveBefore = ZUN::CSoundManager::GetLiveObjectCount();
    }
    void TearDown() override
    {
        CXR_AudioManager::ShutdownManager();
        CXR_Sound::SetGlobalFrequencyScale(1.0f);
        EXPECT_EQ(ZUN::CSoundManager::GetLiveObjectCount(), m_liveBefore) << "sound objects left unreleased";
        GetXmlManager()->SetOptions(m_options);
        // The program's own root comes back (the whole disk for some programs): later tests name
        // their data by absolute paths.
        ZUN::SetInstallRoot(m_previousRoot.c_str());
        std::filesystem::remove_all(m_root);
    }
    // Starts the library on the recording device.
    void Start(bool withDevice = true)
    {
        ASSERT_EQ(CXR_AudioManager::InitManager(withDevice ? &m_device : nullptr, false), withDevice);
        m_manager = CXR_AudioManager::GetInstance();
        m_mixer = m_manager->mixer;
    }

    void WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path p = m_root / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void WriteText(const std::string& rel, const std::string& text)
    {
        WriteBytes(rel, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void WriteBank(const std::string& rel, const std::vector<ZUN::WaveBankFile::SourceEntry>& entries)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(ZUN::WaveBankFile::Write(entries, bytes, error)) << error;
        WriteBytes(rel, bytes);
    }
    void WriteWav(const std::string& rel, uint32_t rate, uint32_t ms)
    {
        WriteBytes(rel, ZUN::WaveFile::Write(rate, 1, std::vector<int16_t>(size_t(uint64_t(rate) * ms / 1000), 0)));
    }
    // One "Wave" element with the five usual values.
    static std::string Wave(const std::string& name, const std::string& file, int category, bool is3D,
                            const std::string& extra = "", float attenuator = 1.0f)
    {
        return "<Wave><szResourceName>" + name + "</szResourceName><szFileName>" + file +
               "</szFileName><fAttenuator>" + std::to_string(attenuator) + "</fAttenuator><iCategory>" +
               std::to_string(category) + "</iCategory><bIs3D>" + (is3D ? "true" : "false") + "</bIs3D>" + extra +
               "</Wave>";
    }
    void WritePack(const std::string& rel, const std::string& waves)
    {
        WriteText(rel, "<?xml version=\"1.0\"?>\n<WavePack>" + waves + "</WavePack>\n");
    }
    // An album script of songs (file names without folder) with their gains.
    void WriteAlbum(const std::string& rel, const std::vector<std::string>& files, float albumGain = 1.0f)
    {
        std::string s = "TXT1\nszSongs " + std::to_string(files.size()) + "\nfGain " + std::to_string(albumGain) +
                        "\nEndStruct\n";
        for (size_t i = 0; i < files.size(); ++i)
            s += "szTitle Song " + std::to_string(i) + "\nszAuthor Us\nszFile " + files[i] + "\nEndStruct\n";
        WriteText(rel, s);
    }

    std::filesystem::path m_root;
    std::string m_previousRoot;
    ZUN::CSoundManager m_device;
    CXR_AudioManager* m_manager = nullptr;
    CXR_Mixer* m_mixer = nullptr;
    uint32_t m_options = 0;
    int m_liveBefore = 0;
};

} // namespace SoundTest
