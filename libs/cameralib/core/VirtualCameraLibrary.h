// Named after-effect settings that cameras bind to by name, with the weather the race runs
// in and a name suffix composing the names looked up.
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/String.h"

namespace cameralib {

struct VirtualCamera {
    ZUN::TString name;
    VirtualCamera* parent = nullptr;
    // The settings after inheritance.
    RenderLib::CXR_AfterEffectsConfig afx;
    // The virtual camera carries settings that follow the track position.
    bool hasTimeline = false;
};

class VirtualCameraLibrary {
public:
    using AfxBlockList = ZUN::CGrowableArray<RenderLib::CXR_AfterEffectsConfig*>;

    VirtualCameraLibrary() = default;
    VirtualCameraLibrary(const VirtualCameraLibrary&) = delete;
    VirtualCameraLibrary& operator=(const VirtualCameraLibrary&) = delete;
    ~VirtualCameraLibrary();

    // A new entry; entries keep their address for the library's life.
    VirtualCamera* Add(const char* name, VirtualCamera* parent = nullptr);
    size_t GetCount() const { return m_entries.Count(); }

    // 1 to 4 for "Sunny", "Wet", "Cloudy", "Rainy" (any case); other names give 1.
    void SetWeather(const char* name);
    int GetWeather() const { return m_weather; }
    // "Any", "Sunny", "Wet", "Cloudy" or "Rainy".
    const char* GetWeatherName() const;
    void SetNameSuffix(const char* suffix) { m_suffix = suffix ? suffix : ""; }
    const char* GetNameSuffix() const { return m_suffix.c_str(); }

    // The first entry of exactly this name (case kept), or null.
    VirtualCamera* Find(const char* name) const;
    // Appends to ownBlocks a copy of every entry named "<prefix>.<block name>" whose prefix
    // begins the name, named after the part behind the dot; returns the last entry of
    // exactly this name, or null.
    VirtualCamera* FindForCamera(const char* name, AfxBlockList& ownBlocks) const;

private:
    ZUN::CGrowableArray<VirtualCamera*> m_entries;
    int m_weather = 0;
    ZUN::TString m_suffix;
};

} // namespace cameralib
