// The fuzz targets' input as an XML document: the bytes become a file of the RAM drive,
// which the file layer finds before any disk, and text documents are parsed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/RamDrive.h"
#include "libs/xmllib/XmlMng.h"

// False when the file could not be made.
inline bool PutXmlDocument(const char* name, const uint8_t* data, size_t size)
{
    void* block = MemAllocAligned(size ? size : 1, 32);
    if (!block) return false;
    if (size) std::memcpy(block, data, size);
    if (!CXR_RamDrive::GetInstance()->AddFile(name, block, int64_t(size), 0)) return false;
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    return true;
}
