// sampleload: loads the sample installation through the game's own layers, as the game
// will at start-up, and reports what it loaded: the archives listed in "mixfiles.lst" and
// the integrity test of "data.mix", a reflected record from a binary XML image inside an
// archive, texts with parameters from a text dictionary, an ini file, a text struct
// script, the collision materials and the test stage's ground and centre line, and the game
// database with the names of its records, and the sample menu page played to its stop.
//
//   sampleload [INSTALLATION_FOLDER] [--data-mix-digest=HEX] [--data-mix-digest-file=FILE]
// The folder defaults to the build's sample installation; the expected digest of
// "data.mix" is the setting the build writes (build/sample-data-mix.sha1). A data.mix that
// does not match is used all the same and the game data is marked modified, as in the game.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "libs/iolib/DataIntegrity.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/IniFile.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/iolib/RWStruct.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"
#include "libs/text/ZTextDictionary.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "tools/sampleload/SampleDatabase.h"
#include "tools/sampleload/SampleFreeCamera.h"
#include "tools/sampleload/SampleMovie.h"
#include "tools/sampleload/SamplePages.h"
#include "tools/sampleload/SampleRally.h"
#include "tools/sampleload/SampleReport.h"
#include "tools/sampleload/SampleScenes.h"
#include "tools/sampleload/SampleSettings.h"
#include "tools/sampleload/SampleSound.h"
#include "tools/sampleload/SampleStage.h"

#ifndef QEL_SAMPLE_ROOT
#define QEL_SAMPLE_ROOT "build/sample"
#endif

using SampleReport::Fail;

namespace {

std::string Utf8(const char16_t* text) { return text ? ZUN::Utf16ToUtf8(text) : std::string("(none)"); }

// Opens "data.mix" as the first look-up into it would, which runs its integrity test.
void CheckDataMix(bool tested)
{
    CMixerRTLib* archive = CMixerRTLib::Open("data.mix", false);
    if (!archive) {
        Fail("data.mix cannot be opened");
        return;
    }
    archive->ReleaseUse();
    if (!tested)
        std::printf("data.mix not checked: no expected digest set\n");
    else if (GetDataIntegrityMark())
        std::printf("data.mix does not match its expected digest %s: the game data is marked modified\n",
                    GetExpectedDataMixDigest());
    else
        std::printf("data.mix verified (SHA-1 %s)\n", GetExpectedDataMixDigest());
}

// What the game shows in a message box: a damaged archive ("Mix file damaged!").
int OnIOError(const char* message)
{
    Fail(std::string("IOError Callback: ") + (message ? message : ""));
    return 0;
}

// The archives: "mixfiles.lst" is read from the disk, then files come from archives only.
// With an expected digest, "data.mix" is tested when it is first opened.
bool MountArchives(const std::string& dataMixDigest)
{
    ZUN::IFileSystem::MountDefaultFileSystem();
    CMixerFileSystem::CreateInstance();
    CMixerRTLib::SetDigestFailureCallback(&OnDataArchiveCheckFailed);
    CMixerRTLib::SetIOErrorCallback(&OnIOError);
    SetExpectedDataMixDigest(dataMixDigest.c_str());
    const bool tested = RegisterDataMixDigest();
    SetGlobalFileSource(kFileSourceDisk);
    bool mounted = CMixerRTLib::MountArchiveList("mixfiles.lst");
    SetGlobalFileSource(kFileSourceArchives);
    if (!mounted) {
        Fail("mixfiles.lst cannot be read");
        return false;
    }
    std::printf("archives:");
    for (size_t i = 0; i < CMixerRTLib::GetValidLibCount(); ++i)
        std::printf(" %s", CMixerRTLib::GetValidLibName(i).c_str());
    std::printf("\n");
    CheckDataMix(tested);
    return true;
}

SampleRally* LoadRally()
{
    const char* file = "Data\\Sample\\Rally.xml";
    XmlMetadataSerializer loader;
    auto* rally = static_cast<SampleRally*>(loader.LoadObject(file, SampleRally::GetMetaClass()));
    if (!rally) {
        Fail(std::string(file) + ": its image Data\\Sample\\Rally.bml cannot be loaded");
        return nullptr;
    }
    std::printf("%s (read from its image in an archive): \"%s\" (%s), %zu stages, longest %s\n", file,
                rally->m_sName.c_str(), rally->m_sCountry.c_str(), rally->m_aStages.Count(),
                rally->m_pLongest ? rally->m_pLongest->m_sName.c_str() : "(unresolved)");
    if (rally->m_aStages.Count() == 0) Fail("the rally has no stages");
    if (!rally->m_pLongest) Fail("the reference to the longest stage was not resolved");
    return rally;
}

void ShowRallyTexts(SampleRally& rally, TextDictionarySet& set)
{
    const char* dictionary = "Menu\\Text\\Sample.ztd";
    if (!set.LoadDictionary(dictionary) || !set.GetDictionary(0) || set.GetDictionary(0)->GetEntryCount() == 0) {
        Fail(std::string(dictionary) + " cannot be loaded");
        return;
    }
    std::printf("%s: %u texts\n", dictionary, set.GetDictionary(0)->GetEntryCount());
    for (SampleStage& stage : rally.m_aStages) {
        std::string surfaces;
        for (const ZUN::TString& s : stage.m_aSurface) surfaces += (surfaces.empty() ? "" : "/") + s;
        std::printf("  stage %-11s %5.1f km, %d splits, %-12s title \"%s\"\n", stage.m_sName.c_str(),
                    double(stage.m_fLength), stage.m_iSplits, surfaces.c_str(),
                    Utf8(stage.m_oTitle.GetRawText(&set)).c_str());
        if (CXR_ZTextDictionary::IsMissing(stage.m_oTitle.GetRawText(&set))) Fail("a stage title is missing");
    }

    TextLib::TextEntry caption = rally.m_oCaption;
    caption.SetParamText(u"RALLY", ZUN::Utf8ToUtf16(rally.m_sName));
    caption.SetParamUInt(u"COUNT", uint32_t(rally.m_aStages.Count()));
    if (rally.m_pLongest) {
        caption.SetParamEntry(u"LONGEST", rally.m_pLongest->m_oTitle);
        char length[16];
        std::snprintf(length, sizeof length, "%.1f", double(rally.m_pLongest->m_fLength));
        caption.SetParamText(u"LENGTH", ZUN::Utf8ToUtf16(length));
    }
    caption.Resolve(&set);
    std::printf("text with parameters: %s\n", Utf8(caption.GetRawText(&set)).c_str());

    TextLib::TextEntry best("SAMPLE_BEST_TIME", 0);
    best.SetParamEntry(u"STAGE", rally.m_aStages[0].m_oTitle);
    TextLib::TextEntry::SetRaceTime(best, 612.345f, 3, "SAMPLE_BEST_TIME");
    best.Resolve(&set);
    std::printf("race time: %s\n", Utf8(best.GetRawText(&set)).c_str());
}

void ShowIni()
{
    const char* file = "Data\\Sample\\TrackMap.ini";
    CXR_IniFile ini;
    if (!ini.Load(file)) {
        Fail(std::string(file) + " cannot be loaded");
        return;
    }
    std::string texture;
    float scale = 0;
    int offset[2] = {0, 0};
    bool rotate = true;
    ini.GetString("TrackMap", "Texture", &texture);
    ini.GetFloat("TrackMap", "ScaleX", &scale);
    ini.GetInts("TrackMap", "Offset", offset, 2);
    ini.GetBool("TrackMap", "Rotate", &rotate);
    std::printf("%s [TrackMap]: Texture=%s ScaleX=%g Offset=%d,%d Rotate=%s\n", file, texture.c_str(), double(scale),
                offset[0], offset[1], rotate ? "true" : "false");
    if (texture.empty()) Fail("the ini key Texture is missing");
}

struct EngineSound {
    int32_t iId;
    float fVolume;
    char bLoop;
    char szName[32];
};

void ShowScript()
{
    static const RWFieldDescriptor kFields[] = {
        {"Id", RWFieldDescriptor::kInt, offsetof(EngineSound, iId), nullptr, 1},
        {"Volume", RWFieldDescriptor::kFloat, offsetof(EngineSound, fVolume), nullptr, 1},
        {"Loop", RWFieldDescriptor::kFlag, offsetof(EngineSound, bLoop), nullptr, 1},
        {"Name", RWFieldDescriptor::kText, offsetof(EngineSound, szName), nullptr, sizeof(EngineSound::szName)},
    };
    static const RWStructDescription kSound = {sizeof(EngineSound), 4, kFields};
    const char* file = "Sfx\\Scripts\\Engine.tml";
    CRWStruct scripts;
    int slot = scripts.Open(file, false);
    if (slot < 0) {
        Fail(std::string(file) + " cannot be opened");
        return;
    }
    std::printf("%s:", file);
    int records = 0;
    EngineSound sound;
    while (std::memset(&sound, 0, sizeof sound), scripts.Read(slot, &sound, kSound) && sound.iId != 0) {
        std::printf(" [%d %s volume %.2f%s]", sound.iId, sound.szName, double(sound.fVolume), sound.bLoop ? " loop" : "");
        ++records;
    }
    std::printf("\n");
    if (records == 0) Fail("the script holds no records");
}

} // namespace

int main(int argc, char** argv)
{
    SampleSettings settings;
    std::string error;
    if (!ParseSampleSettings(argc, argv, QEL_SAMPLE_ROOT, settings, error)) {
        std::printf("sampleload: %s\n", error.c_str());
        std::printf("usage: sampleload [INSTALLATION_FOLDER] [--data-mix-digest=HEX] [--data-mix-digest-file=FILE]\n");
        return 2;
    }
    if (!ZUN::SetInstallRoot(settings.installation.c_str())) {
        std::printf("sampleload: no installation at %s\n", settings.installation.c_str());
        return 1;
    }
    std::printf("sample installation: %s\n", ZUN::GetInstallRoot().c_str());
    if (MountArchives(settings.dataMixDigest)) {
        if (SampleRally* rally = LoadRally()) {
            TextDictionarySet set;
            ShowRallyTexts(*rally, set);
            SampleRally::GetMetaClass()->GetInstancer()->Destroy(rally);
        }
        ShowIni();
        ShowScript();
        ShowMaterials();
        ShowTestStage();
        ShowPhysicsData();
        TextDictionarySet databaseTexts;
        ShowDatabase(databaseTexts);
        ShowSound();
        ShowSampleMovie();
        ShowSamplePages();
        ShowFreeCamera();
        ShowSceneBudgets();
        ShowCarWheels();
        ShowStageLayouts();
        ShowHeightMapGrounds();
    }
    const int failures = SampleReport::GetFailureCount();
    std::printf(failures ? "sampleload: %d failure(s)\n" : "sampleload: everything loaded\n", failures);
    return failures ? 1 : 0;
}
