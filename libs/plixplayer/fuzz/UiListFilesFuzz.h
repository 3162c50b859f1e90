// Writes fuzz bytes as an XML file in the run's folder and reads it with the XML text parser
// on, for the fuzz entries of the UI's list files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

template <typename F>
void WithFuzzXmlFile(const uint8_t* data, size_t size, const char* name, F&& read)
{
    static const bool rooted = [] {
        ZUN::SetInstallRoot("/");
        return true;
    }();
    (void)rooted;
    const std::string path = QelTest::TempFolder() + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    read(path);
    GetXmlManager()->SetOptions(options);
}
