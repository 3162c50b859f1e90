// Fuzz entry for the flat dressing lists: any bytes as a livery, flag, sponsor and track
// list file. A read either adds entries or is refused with a reason; every track kept
// stays inside the installation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/xmllib/fuzz/RamXmlDocument.h"

#include "game3d/graphic_component/dressing/DressingListReader.h"
#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"
#include "game3d/graphic_component/dressing/SponsorDefinitions.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"

namespace {

void DressingListsRequire(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzDressingList.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;

    std::string error;
    LiveryDefinitions liveries;
    if (!liveries.Load(kName, &error)) DressingListsRequire(!error.empty() && liveries.GetCount() == 0);
    NationalityFlagDefinitions flags;
    flags.Load(kName, &error);
    SponsorDefinitions sponsors;
    sponsors.Load(kName, &error);
    CTrackGfxZunMng tracks;
    const bool loaded = tracks.LoadPackage(kName, ZUN::CObjectId("DEFAULT_CONTENT"), &error);
    if (!loaded) DressingListsRequire(tracks.GetTrackCount() == 0);
    for (size_t i = 0; i < tracks.GetTrackCount(); ++i) {
        const CTrackGfxZun* t = tracks.GetTrackAt(i);
        DressingListsRequire(t && DressingList::IsInstallationPath(t->m_szSceneFile) && DressingList::IsInstallationPath(t->m_szBasePath));
    }
    DressingListsRequire(tracks.GetTrackAt(tracks.GetTrackCount()) == nullptr);

    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
