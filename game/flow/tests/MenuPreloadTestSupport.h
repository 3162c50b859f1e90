// A data root with two menu preload contexts, each naming one file, read by the UI preloader
// the game uses and loaded into the RAM drive: what a context's preload leaves there shows.
#pragma once
#include <gtest/gtest.h>

#include "libs/db/DataContent.h"
#include "libs/iolib/RamDrive.h"
#include "libs/plixplayer/PlixPreloader.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace MenuPreloadTest {

struct Contexts {
    // The program's other tests run without a data root of their own: none is left set.
    struct ClearRoot {
        ~ClearRoot() { ZUN::SetInstallRoot(nullptr); }
    } clearRoot;
    TextTest::DataRoot root{"menupreload"};
    uint32_t savedXml = GetXmlManager()->GetOptions();
    CXR_ZPlixPreloader* preloader = CXR_ZPlixPreloader::GetInstance();
    CXR_RamDrive* drive = CXR_RamDrive::GetInstance();

    Contexts()
    {
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        root.Write("Data/PreloadFiles.xml", R"(<PreloadFiles>
  <PreloadContext key="CONTEXT_COMMON"><File Value="Menu\Common.bin"/></PreloadContext>
  <PreloadContext key="CONTEXT_MENU"><File Value="Menu\Menu.bin"/></PreloadContext>
</PreloadFiles>)");
        root.Write("Menu/Common.bin", "common");
        root.Write("Menu/Menu.bin", "menu");
        CXR_ZPlixPreloader::Bind(nullptr, drive);
        EXPECT_TRUE(preloader->LoadPackage("Data\\PreloadFiles.xml", DB::DefaultContentId, nullptr));
    }
    ~Contexts()
    {
        preloader->UnloadPackage(DB::DefaultContentId);
        CXR_ZPlixPreloader::Bind(nullptr, nullptr);
        GetXmlManager()->SetOptions(savedXml);
    }
    bool Common() { return drive->HasFile("Menu\\Common.bin"); }
    bool Menu() { return drive->HasFile("Menu\\Menu.bin"); }
};

} // namespace MenuPreloadTest
