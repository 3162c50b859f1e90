// Fuzz entry point of descriptor property values: any bytes are read as a value text of
// every property type; a list never holds an empty piece, a fixed string never more than
// it can hold, and a vector that was not read is zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/genericlib/PropertyValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Descriptor values are zero-terminated texts: cut at the first zero byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* value = text.c_str();

    bool b = false;
    int i = 0;
    unsigned int u = 0;
    unsigned char uc = 0;
    float f = 0.0f;
    ZUN::TString s;
    ZUN::CObjectId id;
    ReadPropertyValue(value, &b);
    ReadPropertyValue(value, &i);
    ReadPropertyValue(value, &u);
    ReadPropertyValue(value, &uc);
    ReadPropertyValue(value, &f);
    ReadPropertyValue(value, &s);
    ReadPropertyValue(value, &id);
    if (s != value) std::abort();

    ZUN::GVector4 v4{1, 1, 1, 1};
    if (!ReadPropertyValue(value, &v4) && (v4.x != 0.0f || v4.y != 0.0f || v4.z != 0.0f || v4.w != 0.0f)) std::abort();
    ZUN::GVector2 v2{1, 1};
    if (!ReadPropertyValue(value, &v2) && (v2.x != 0.0f || v2.y != 0.0f)) std::abort();

    PropertyStringList32 names;
    const bool whole = ReadPropertyValue(value, &names);
    bool cut = false;
    for (const auto& name : names) {
        if (name.empty() || name.size() > 31) std::abort();
        cut = cut || name.size() == 31;
    }
    if (!whole && !cut) std::abort();
    PropertyStringList64 longNames;
    ReadPropertyValue(value, &longNames);
    if (longNames.Count() != names.Count()) std::abort();
    PropertyUIntList numbers;
    ReadPropertyValue(value, &numbers);
    if (numbers.Count() != names.Count()) std::abort();
    return 0;
}
