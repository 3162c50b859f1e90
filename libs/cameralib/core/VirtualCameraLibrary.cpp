#include "libs/cameralib/core/VirtualCameraLibrary.h"

#include <cstring>

#include "libs/genericlib/Memory.h"

namespace cameralib {

VirtualCameraLibrary::~VirtualCameraLibrary()
{
    for (VirtualCamera* entry : m_entries) MemDeleteObject(entry);
    m_entries.Destroy();
}

VirtualCamera* VirtualCameraLibrary::Add(const char* name, VirtualCamera* parent)
{
    VirtualCamera* entry = MemNew<VirtualCamera>();
    if (!entry) return nullptr;
    entry->name = name ? name : "";
    entry->parent = parent;
    if (!m_entries.PushBack(entry)) {
        MemDeleteObject(entry);
        return nullptr;
    }
    return entry;
}

void VirtualCameraLibrary::SetWeather(const char* name)
{
    static const char* const kNames[] = {"Sunny", "Wet", "Cloudy", "Rainy"};
    m_weather = 1;
    for (int i = 0; name && i < 4; ++i)
        if (ZUN::EqualsNoCaseAscii(name, kNames[i])) m_weather = i + 1;
}

const char* VirtualCameraLibrary::GetWeatherName() const
{
    static const char* const kNames[] = {"Any", "Sunny", "Wet", "Cloudy", "Rainy"};
    return m_weather >= 0 && m_weather <= 4 ? kNames[m_weather] : kNames[0];
}

VirtualCamera* VirtualCameraLibrary::Find(const char* name) const
{
    for (VirtualCamera* entry : m_entries)
        if (entry->name == name) return entry;
    return nullptr;
}

VirtualCamera* VirtualCameraLibrary::FindForCamera(const char* name, AfxBlockList& ownBlocks) const
{
    VirtualCamera* found = nullptr;
    for (VirtualCamera* entry : m_entries) {
        const char* text = entry->name.c_str();
        const char* dot = std::strchr(text, '.');
        if (dot && std::strncmp(text, name, size_t(dot - text)) == 0) {
            auto* block = MemNew<RenderLib::CXR_AfterEffectsConfig>(entry->afx);
            if (block && ownBlocks.PushBack(block))
                block->m_id = ZUN::CObjectId(dot + 1);
            else
                MemDeleteObject(block);
        }
        if (entry->name == name) found = entry;
    }
    return found;
}

} // namespace cameralib
