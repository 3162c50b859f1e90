// Data files that travel inside the program, deflated: at start, and again whenever the
// RAM drive is reset, they are inflated onto the RAM drive, where every file read finds
// them before the archives and the disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct EmbeddedFile {
    std::string m_szName;      // where the file is served
    uint32_t m_uiSize = 0;     // inflated length
    uint32_t m_uiPackedSize = 0;
    uint32_t m_uiCheck = 0;    // CRC-32 of the inflated file
    const uint8_t* m_pPacked = nullptr; // raw deflate, no zlib header
    std::string m_szFirstName; // the name as first given, so that installs can repeat
};

// Installs the records on the RAM drive, the language folder cut out of their names. A
// record whose data does not inflate to its size and check value is left out and its name
// reported in `failed`. Answers the number installed.
size_t InstallEmbeddedFiles(EmbeddedFile* table, size_t count, std::vector<std::string>* failed = nullptr);

// The program's own table (generated at build time) and its length.
EmbeddedFile* GetEmbeddedFileTable(size_t* count);
