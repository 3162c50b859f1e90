// Fuzz entry: any bytes as "Config.ini". Whatever the bytes, writing the file back without
// a change gives the same bytes, and a key that was set reads back as set.
#include "startdeck/core/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Startdeck::IniFile ini;
    ini.Parse(data, size);
    const std::vector<uint8_t> same = ini.Serialize();
    if (same.size() != size || (size && std::memcmp(same.data(), data, size) != 0)) std::abort();
    (void)ini.Get("Video Configuration", "Width");
    ini.Set("Video Configuration", "Width", "1280");
    ini.Set("Audio Configuration", "Speakers", "5.1");
    const std::vector<uint8_t> changed = ini.Serialize();
    Startdeck::IniFile again;
    again.Parse(changed.data(), changed.size());
    if (again.GetInt("Video Configuration", "Width", 0) != 1280) std::abort();
    if (again.GetString("Audio Configuration", "Speakers", "") != "5.1") std::abort();
    return 0;
}
