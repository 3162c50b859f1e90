// The race feedback tested as the game ships it: the sample car, its chassis a body of the
// race's Bullet world, driven by the race's own steps, with the installation's sounds on the
// sound library's recording device and its car script bound to the car.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/audio/tests/AudioTestSupport.h"
#include "game/components/DamageComponent.h"
#include "game/race/tests/ReplayRaceSupport.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/CurrentRacePointer.h"
#include "libs/xmllib/XmlMng.h"

namespace FeedbackTest {

class SampleCar : public AudioTest::Fixture {
protected:
    void SetUp() override
    {
        AudioTest::Fixture::SetUp();
        m_race = std::make_unique<ReplayRaceTest::SampleRaceSetup>();
        std::string why;
        ASSERT_TRUE(m_race->Open(1, why)) << why;
        CurrentRace = m_race->race;
        m_car = m_race->race->GetVehicleManager()->GetVehicle(0);
        m_chassis = m_race->Car(0);
        ASSERT_NE(m_chassis, nullptr);
        InstallSounds();
        ASSERT_TRUE(ZUN::SetInstallRoot(m_root.c_str()));
    }
    void TearDown() override
    {
        if (m_car) {
            m_car->PutComponent<CXR_SoundComponent*, 0>(CXR_BaseVehicle::kSlotSound, nullptr);
            m_car->SetDamageComponent(nullptr);
        }
        m_damage.reset();
        if (CXR_SoundManager* manager = CXR_SoundManager::PeekInstance()) manager->ClearAll();
        CurrentRace = nullptr;
        m_race.reset();
        AudioTest::Fixture::TearDown();
    }

    // The installation's sound folder in the test's own, with the wave banks the
    // installation's build made from their lists (its words spoken at build time).
    void InstallSounds()
    {
        namespace fs = std::filesystem;
        const fs::path sample(QEL_SAMPLE_FILES);
        fs::copy(sample / "Sfx", m_root / "Sfx", fs::copy_options::recursive);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_root / "Sfx")) {
            const std::string list = e.path().string();
            if (list.size() < 8 || list.compare(list.size() - 8, 8, ".xwb.txt") != 0) continue;
            const fs::path bank = fs::path(list.substr(0, list.size() - 4));
            const fs::path built = fs::path(QEL_SAMPLE_STAGE) / fs::relative(bank, m_root);
            ASSERT_TRUE(fs::exists(built)) << built;
            fs::copy_file(built, bank);
        }
    }
    // Replaces the first `from` in a file of the test's sound folder; false when it is not there.
    bool EditSfx(const char* file, const std::string& from, const std::string& to)
    {
        const std::filesystem::path path = m_root / "Sfx" / file;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        if (at == std::string::npos) return false;
        s.replace(at, from.size(), to);
        std::ofstream(path, std::ios::trunc) << s;
        return true;
    }
    void SwitchVoiceOff()
    {
        ASSERT_TRUE(EditSfx("AudioConfig.xml", "<CodriverVoiceActive>true</CodriverVoiceActive>",
                            "<CodriverVoiceActive>false</CodriverVoiceActive>"));
    }
    // The car's sound component from the installation's binding, in the car's slot 9.
    CXR_SoundComponent* StartSounds()
    {
        CXR_SoundManager* manager = StartManager();
        CXR_SoundComponent* sound = manager->CreateVehicleSound(4);
        manager->SetFocusVehicleSound(sound, false);
        manager->StartRaceSounds();
        manager->SetupRace("", {Id("TestCar")}, nullptr, false, 1);
        manager->SetRaceActive(true);
        m_car->PutComponent<CXR_SoundComponent*, 0>(CXR_BaseVehicle::kSlotSound, sound);
        return sound;
    }
    // The installation's damage settings with the two engine parts the sounds read added.
    DamageComponent* GiveDamage()
    {
        namespace fs = std::filesystem;
        std::ifstream in(fs::path(QEL_SAMPLE_FILES) / "Data" / "DamageComponentSettings.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const std::string end = "</DamageablePartList>";
        const size_t at = s.find(end);
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos) return nullptr;
        s.insert(at, "<DamageablePart key=\"Damaged Gear Selector\" area=\"Gearbox\"><DecayFunction type=\"STEP\"/>"
                     "<DamageCause><Not><IsNotRespawning/></Not></DamageCause></DamageablePart>"
                     "<DamageablePart key=\"Snapped Piston\" area=\"Engine\"><DecayFunction type=\"STEP\"/>"
                     "<DamageCause><Not><IsNotRespawning/></Not></DamageCause></DamageablePart>");
        const fs::path text_file = m_root / "Data" / "FeedbackDamage.xml";
        fs::create_directories(text_file.parent_path());
        std::ofstream(text_file) << s;
        const std::string image = (m_root / "Data" / "FeedbackDamage").string();
        std::string error;
        EXPECT_TRUE(GetXmlManager()->WriteImage(text_file.c_str(), (image + ".bml").c_str(), false, &error)) << error;
        m_damage = std::make_unique<DamageComponent>();
        m_car->SetDamageComponent(m_damage.get());
        m_damage->Init((image + ".xml").c_str());
        return m_damage.get();
    }
    // One race step, then what the physics says this frame as the test wants it.
    void Step() { m_race->Step(); }

    std::unique_ptr<ReplayRaceTest::SampleRaceSetup> m_race;
    CXR_BaseVehicle* m_car = nullptr;
    CXR_PhysicsComponent* m_chassis = nullptr;
    std::unique_ptr<DamageComponent> m_damage;
};

} // namespace FeedbackTest
