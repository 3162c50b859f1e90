// Fuzz entry: any bytes as the UI options file, read as XML text, then a dialog model
// picked from every family name the seeds use.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/plixplayer/PlayerCfg.h"
#include "libs/plixplayer/PlixDialogModel.h"
#include "libs/text/TextEntry.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

// Loads the options, then picks a model for three family names with 0 to 3 buttons each, twelve
// picks per input. No result is checked: an input fails by crashing or under a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool rooted = [] {
        ZUN::SetInstallRoot("/");
        return true;
    }();
    (void)rooted;
    const std::string path = QelTest::TempFolder() + "ZOptions.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // The XML manager is shared by the whole process, so its options are saved here and put back
    // right after the load.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    std::string notes;
    CXR_ZPlayerCfg::LoadOptions(path.c_str(), &notes);
    GetXmlManager()->SetOptions(options);
    CXR_ZFontMng fonts;
    TextLib::TextEntry text;
    text.SetText(u"A question of some length");
    for (const char* family : {"generic", "", "Other"})
        for (uint32_t buttons = 0; buttons < 4; ++buttons)
            (void)PlixDialogModel::PickModel(text, buttons, family, nullptr, &fonts, nullptr);
    (void)CXR_ZPlayerCfg::GetClearColor();
    // The options are static and outlive this call; without the reset, one input's values would
    // still be set when the next input runs, and a failure could not be repeated from its input
    // alone.
    CXR_ZPlayerCfg::ResetOptions();
    return 0;
}
