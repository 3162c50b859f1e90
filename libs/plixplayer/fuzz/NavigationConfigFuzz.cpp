// Fuzz entry: any bytes as the navigation input configuration file, read as XML text, then
// every configuration it gave applied to a navigation manager.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationInputConfiguration.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

// Runs one input through load, apply and lookup. The results of Load and of the lookups are
// dropped, so a refused file is applied like an accepted one, and an input fails only by crashing
// or tripping a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool rooted = [] {
        ZUN::SetInstallRoot("/");
        return true;
    }();
    (void)rooted;
    const std::string path = QelTest::TempFolder() + "NavigationInputConfigurations.xml";
    // Mode "wb" truncates, so an empty input leaves an empty file rather than the previous input's
    // bytes.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    NavigationInputConfiguration configuration;
    std::string error;
    configuration.Load(path.c_str(), &error);
    GetXmlManager()->SetOptions(options);
    // Declared before the navigation manager that takes its address, so it is destroyed after it.
    CXR_ZInputMng input;
    CXR_ZNavigationMng navigation(&input, nullptr);
    navigation.ClearButtonObjectNames();
    configuration.Apply(navigation, ZUN::CObjectId(NavigationInputConfiguration::kDefaultKey));
    for (int32_t code = 0; code < 40; ++code) (void)navigation.GetButtonObjectName(code);
    return 0;
}
