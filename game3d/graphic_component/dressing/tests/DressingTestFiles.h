// Files of the dressing tests: XML texts written under the program's temporary folder and
// read from there (paths from the file-system root, documents parsed from their text), or
// the sample installation's files as the game ships them.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace DressingTest {

class XmlFiles {
public:
    // Reads from the file-system root, or from `root` when given.
    explicit XmlFiles(const char* root = "/")
    {
        ZUN::SetInstallRoot(root);
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(m_saved | CXR_AbsXmlMng::kOptionParseXml);
    }
    ~XmlFiles()
    {
        GetXmlManager()->SetOptions(m_saved);
        ZUN::SetInstallRoot(nullptr);
    }
    XmlFiles(const XmlFiles&) = delete;
    XmlFiles& operator=(const XmlFiles&) = delete;

    // Writes the text to a file of that name in the temporary folder; its path.
    static std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = QelTest::TempFolder() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    uint32_t m_saved = GetXmlManager()->GetOptions();
};

} // namespace DressingTest
