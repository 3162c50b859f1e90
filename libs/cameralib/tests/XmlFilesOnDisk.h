// Test data lies outside the folder the tests run in: while one of these lives, paths are
// taken from the file-system root, files are read through the disk file system and XML
// documents are parsed from their text.
#pragma once
#include <cstdint>

#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace camtest {

struct XmlFilesOnDisk {
    uint32_t saved = GetXmlManager()->GetOptions();
    XmlFilesOnDisk()
    {
        ZUN::SetInstallRoot("/");
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~XmlFilesOnDisk()
    {
        GetXmlManager()->SetOptions(saved);
        ZUN::SetInstallRoot(nullptr);
    }
    XmlFilesOnDisk(const XmlFilesOnDisk&) = delete;
    XmlFilesOnDisk& operator=(const XmlFilesOnDisk&) = delete;
};

} // namespace camtest
