// How the XML library reaches files: every read and write, libxml2's included, goes
// through these hooks, so documents and images can come from loose files or archives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace XmlFileIo {

// A file opened by one of the hooks; null when it could not be opened.
struct Handle;

Handle* Open(const char* name, const char* mode);
// Bytes read (0 at the end), or -1 on an error.
int Read(Handle* file, void* buffer, size_t size);
// Bytes written, or -1 on an error.
int Write(Handle* file, const void* buffer, size_t size);
void Close(Handle* file);

// Reads a whole file into a new block (engine allocator, 32-byte aligned; MemFreeAligned
// frees it). False, with the reason, when the file cannot be opened or read whole.
bool ReadWholeFile(const char* name, uint8_t** block, size_t* size, std::string* error);
// Writes a whole file; false when it cannot be opened or written whole.
bool WriteWholeFile(const char* name, const void* data, size_t size, std::string* error);

} // namespace XmlFileIo
