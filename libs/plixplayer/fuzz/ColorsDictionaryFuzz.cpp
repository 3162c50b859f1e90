// Fuzz entry: any bytes as the colour dictionary file, read as XML text into a dictionary
// that already holds a colour (which a refused file must leave alone).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/plixplayer/ColorsDictionary.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool rooted = [] {
        ZUN::SetInstallRoot("/");
        return true;
    }();
    (void)rooted;
    const std::string path = QelTest::TempFolder() + "ColorsDictionary.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    ColorsDictionary colours;
    colours.Set(ZUN::CObjectId("Before"), 0x12345678u);
    std::string error;
    const bool loaded = colours.Load(path.c_str(), &error);
    GetXmlManager()->SetOptions(options);
    uint32_t argb = 0;
    if (!colours.Find(ZUN::CObjectId("Before"), &argb)) std::abort();
    if (!loaded && (colours.GetCount() != 1 || error.empty())) std::abort();
    if (colours.GetCount() > 1 + ColorsDictionary::kMaxColorsPerFile) std::abort();
    return 0;
}
