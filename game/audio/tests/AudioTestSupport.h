// What the game sound manager's tests share: the sound library's data root and recording
// device, a fresh game sound manager per test, and writers for its files.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "libs/soundlib/tests/SoundTestSupport.h"

namespace AudioTest {

class Fixture : public SoundTest::Fixture {
protected:
    void SetUp() override
    {
        SoundTest::Fixture::SetUp();
        CXR_SoundManager::DestroyInstance();
        CXR_SoundComponent::ResetSharedViews();
    }
    void TearDown() override
    {
        CXR_SoundManager::DestroyInstance();
        SoundTest::Fixture::TearDown();
    }
    void WriteXml(const std::string& rel, const std::string& body)
    {
        WriteText(rel, "<?xml version=\"1.0\"?>\n" + body + "\n");
    }
    // A car script naming the given member scripts ("NONE" for none) and extra lines.
    void WriteCarScript(const std::string& rel, const std::string& engine, const std::string& wheels,
                        const std::string& extra = "")
    {
        WriteText(rel, "TXT1\nszEngineScript " + engine + "\nszAIEngineScript NONE\nszTurbineScript NONE\nszWheelsScript " +
                           wheels + "\nszAIWheelsScript " + wheels +
                           "\nszCollisionsScript NONE\nszDamageScript NONE\n" + extra + "EndStruct\n");
    }
    void WriteBinding(const std::string& entries)
    {
        WriteXml("Sfx/Scripts/SoundScriptVehicleBinding.xml", "<Binding>" + entries + "</Binding>");
    }
    static std::string Vehicle(const std::string& key, const std::string& script)
    {
        return "<Vehicle key=\"" + key + "\" scriptSound=\"" + script + "\"/>";
    }
    static uint64_t Id(const char* name) { return ZUN::CObjectId(name).Get64(); }
    // A manager started with the library on the recording device.
    CXR_SoundManager* StartManager()
    {
        Start();
        return CXR_SoundManager::GetInstance();
    }
    static void Place(CXR_SoundComponent* component, float x, float y, float z)
    {
        VehicleSound::Transform t = *component->GetInput()->GetTransform();
        t.position[0] = x;
        t.position[1] = y;
        t.position[2] = z;
        component->GetInput()->SetTransform(t);
    }
};

} // namespace AudioTest
