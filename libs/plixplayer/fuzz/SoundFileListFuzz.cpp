// Fuzz entry: any bytes as the UI's sound file list, read as XML text, then every file it
// kept looked up again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/plixplayer/PlayerSndMng.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool rooted = [] {
        ZUN::SetInstallRoot("/");
        return true;
    }();
    (void)rooted;
    const std::string path = QelTest::TempFolder() + "List.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    CXR_ZPlayerSndMng sounds;
    std::string error;
    const bool read = sounds.LoadFileList(path.c_str(), &error);
    GetXmlManager()->SetOptions(options);
    if (!read && !sounds.GetFileList().empty()) __builtin_trap();
    for (const std::string& file : sounds.GetFileList())
        if (!sounds.IsListedFile(file.c_str())) __builtin_trap();
    return 0;
}
