// Test data files are read from their XML text (the game reads binary images) and from
// anywhere on disk, for as long as one of these lives.
#pragma once
#include <cstdint>

#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace InputTest {

struct XmlTextOnDisk {
    XmlTextOnDisk()
    {
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~XmlTextOnDisk()
    {
        GetXmlManager()->SetOptions(saved);
        ZUN::SetInstallRoot(nullptr);
    }
    XmlTextOnDisk(const XmlTextOnDisk&) = delete;
    XmlTextOnDisk& operator=(const XmlTextOnDisk&) = delete;

    uint32_t saved = GetXmlManager()->GetOptions();
};

} // namespace InputTest
