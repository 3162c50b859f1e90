// How the text library reads its dictionary files: through the game's file layer, so that
// they can come from archives like any other data file.
#pragma once
#include <cstddef>
#include <cstdint>

namespace TextFileIo {

enum Status {
    kRead,    // the whole file is in `data`
    kMissing, // the file exists nowhere
    kError,   // it exists but could not be read whole
};

struct ReadResult {
    Status status = kMissing;
    uint8_t* data = nullptr; // 32-byte aligned, freed with MemFreeAligned
    size_t size = 0;
};

ReadResult ReadWholeFile(const char* name);

} // namespace TextFileIo
