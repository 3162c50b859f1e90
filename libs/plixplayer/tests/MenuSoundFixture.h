// A test with the menu sound library "Sfx\Common.xml" on the recording sound device, in a
// data folder of its own; the program's installation folder is given back afterwards.
#pragma once
#include <string>

#include "libs/soundlib/tests/SoundTestSupport.h"
#include "platform/engine/FilePaths.h"

namespace MovieTest {

class MenuSoundFixture : public SoundTest::Fixture {
public:
    // The focus sound lasts 100 ms, the press sound 1 s.
    static constexpr const char* kFocus = "..\\Sfx\\MenuFlash\\UI_Focus.wav";
    static constexpr const char* kPress = "..\\Sfx\\MenuFlash\\UI_Press.wav";
    static constexpr const char* kSemaphore = "..\\SFX\\MenuFlash\\semaphore.wav";

protected:

    void SetUp() override
    {
        // This program's other tests read files anywhere: their installation folder is kept.
        m_sInstallRoot = ZUN::GetInstallRoot();
        Fixture::SetUp();
        Start();
        using SoundTest::Entry;
        WriteBank("Sfx/Common.xwb", {Entry(kFocus, 22050, 100), Entry(kPress, 22050, 1000), Entry(kSemaphore),
                                     Entry("Spatial")});
        WritePack("Sfx/Common.xml", Wave(kFocus, "f.wav", 0, false) + Wave(kPress, "p.wav", 0, false) +
                                        Wave(kSemaphore, "s.wav", 0, false) + Wave("Spatial", "x.wav", 0, true));
        WriteBank("Sfx/Other.xwb", {Entry("Other")});
        WritePack("Sfx/Other.xml", Wave("Other", "o.wav", 0, false));
    }
    void TearDown() override
    {
        Fixture::TearDown();
        ZUN::SetInstallRoot(m_sInstallRoot.c_str());
    }
    // Every voice of the device moves on by `ms`.
    void Advance(uint32_t ms) { m_device.Advance(ms); }

    std::string m_sInstallRoot;
};

} // namespace MovieTest
