// Shared by the benchmarks that read XML data: a document written to a file with its
// binary image beside it, as the game's data has.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "libs/xmllib/XmlMng.h"

inline void WriteXmlWithImage(const std::string& path, const std::string& xml)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(xml.data(), 1, xml.size(), f);
    std::fclose(f);
    uint32_t saved = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    if (GetXmlManager()->LoadDocument(doc, false)) {
        doc->PrecomputeBinaryData();
        doc->WriteBinaryData();
    }
    GetXmlManager()->Close(doc);
    GetXmlManager()->SetOptions(saved);
}
