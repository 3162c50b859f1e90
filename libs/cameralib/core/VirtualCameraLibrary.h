// Named after-effect settings that cameras bind to by name: read from after-effect files
// (filtered by the race's weather, with inheritance, per-camera variants and an optional
// colour-grading timeline along the track), resolved once loading is done, and looked up
// with the weather and a name suffix composing the names.
#pragma once
#include <cstddef>

#include "libs/cameralib/afx/AfxParamSet.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

class CXR_XmlElement;
class CXR_SampledSpline;

namespace cameralib {

class AfxTimeline;
class VirtualCameraLibrary;

struct VirtualCamera {
    explicit VirtualCamera(VirtualCameraLibrary* owner = nullptr);
    VirtualCamera(const VirtualCamera&) = delete;
    VirtualCamera& operator=(const VirtualCamera&) = delete;

    // parent = p, and its name remembered (empty for none).
    void SetParent(VirtualCamera* p);
    // Remembers the name and looks it up at once (null when no entry has it).
    void SetParentName(const char* text);
    // Writes the parent chain's values and then its own over `out`, or the resolved block
    // when it is computed. A chain that comes back to an entry already on it stops there;
    // an entry that is its own parent writes nothing.
    void Resolve(RenderLib::CXR_AfterEffectsConfig& out) const;
    void Compute();
    // Its own timeline, else its nearest ancestor's; null at the root.
    const AfxTimeline* FindTimeline() const;
    bool EvaluateTimeline(float trackPosition, RenderLib::CXR_AfterEffectsConfig& out) const;

    ZUN::TString name;
    ZUN::TString fileName;
    int weather = 0;
    int context = 0;
    ZUN::GColor displayColor{255, 255, 255, 255};
    VirtualCamera* parent = nullptr;
    ZUN::TString parentName;
    // The camera whose file defined it; empty for the library's own files.
    ZUN::TString ownerCamera;
    AfxParamSet parameters;
    bool defaultForExtern = false;
    bool computed = false;
    VirtualCameraLibrary* library = nullptr;
    // The resolved block.
    RenderLib::CXR_AfterEffectsConfig afx;
    // The colour-grading timeline (owned by the "CLUT" values), or null.
    AfxTimeline* timeline = nullptr;

private:
    void ResolveChain(RenderLib::CXR_AfterEffectsConfig& out, const VirtualCamera** chain, size_t depth) const;
};

class VirtualCameraLibrary {
public:
    using AfxBlockList = ZUN::CGrowableArray<RenderLib::CXR_AfterEffectsConfig*>;

    VirtualCameraLibrary();
    VirtualCameraLibrary(const VirtualCameraLibrary&) = delete;
    VirtualCameraLibrary& operator=(const VirtualCameraLibrary&) = delete;
    ~VirtualCameraLibrary();

    // A new default entry; entries keep their address for the library's life.
    VirtualCamera& AppendEntry();
    // An entry filled in code: its block is taken as resolved.
    VirtualCamera* Add(const char* name, VirtualCamera* parent = nullptr);
    size_t GetCount() const { return m_entries.Count(); }
    VirtualCamera& GetEntry(size_t index) const { return *m_entries[index]; }

    // 1 to 4 for "Sunny", "Wet", "Cloudy", "Rainy" (any case); other names give 1.
    void SetWeather(const char* name);
    int GetWeather() const { return m_weather; }
    // "Any", "Sunny", "Wet", "Cloudy" or "Rainy".
    const char* GetWeatherName() const;
    // Non-zero: virtual cameras of another weather are not read.
    void SetWeatherFilter(int filter) { m_filterByWeather = filter; }
    void SetNameSuffix(const char* suffix) { m_suffix = suffix ? suffix : ""; }
    const char* GetNameSuffix() const { return m_suffix.c_str(); }
    // The folder that "[Track]" stands for in after-effect file names.
    void SetTrackFolder(const char* folder) { m_trackFolder = folder ? folder : ""; }
    // The track spline timeline samples are placed on (not owned).
    void SetTrackSpline(const CXR_SampledSpline* spline) { m_pTrackSpline = spline; }
    const CXR_SampledSpline* GetTrackSpline() const { return m_pTrackSpline; }

    // Reads an after-effect file, the after-effect flow of a menu or a track (a relative name
    // is taken in `folder`); a file that cannot be read adds nothing. True when the file was
    // read; otherwise, and for the listed files it could not read or refused, the first
    // reason stays in GetLoadError until the next LoadFile.
    bool LoadFile(const char* file, const char* folder);
    // Empty when the last LoadFile and what it listed read without a fault.
    const ZUN::TString& GetLoadError() const { return m_loadError; }
    // The faults since the last LoadFile (the first one's reason is GetLoadError).
    size_t GetLoadFaultCount() const { return m_loadFaults; }
    // Reads the virtual cameras under `element`, then the "AfxParams" of every file listed
    // so far, then resolves every parent.
    void ReadDocument(const CXR_XmlElement& element, const char* ownerCamera, const char* folder);
    // Reads one "VirtualCamera" element and those nested in it; false when its weather
    // keeps it out.
    bool ReadVirtualCamera(const CXR_XmlElement& element, VirtualCamera* parent, const char* ownerCamera);
    // Reads a "Params" or "AfxParams" element into the entry's values.
    void ReadParameters(VirtualCamera& entry, const CXR_XmlElement& element);

    // The first entry of exactly this name (case kept), or null.
    VirtualCamera* Find(const char* name) const;
    // The first default for cameras of other files in the library's weather (any weather
    // when the library has none), or null.
    VirtualCamera* FindDefault() const;
    // Appends to ownBlocks a block for every entry named "<prefix>.<block name>" whose prefix
    // begins the name, named after the part behind the dot; returns the last entry of
    // exactly this name, or null.
    VirtualCamera* FindForCamera(const char* name, AfxBlockList& ownBlocks) const;
    void ResolveParents();
    // False when a file of that name (any case) is already listed, or when the name would
    // lead out of the data folder (a drive, a leading separator or a ".." part, also after
    // "[Track]"): such a name is a fault and is never read.
    bool AddFile(const char* name);
    size_t GetFileCount() const { return m_files.Count(); }
    void ComputeAll();
    // The ids of the colour look-up textures the entries and their timelines name.
    void CollectResources();
    const ZUN::CGrowableArray<ZUN::CObjectId>& GetCollected() const { return m_collected; }
    // Entries for one camera in every weather and every context of it.
    void CreateDefaultsFor(const char* cameraName);
    // The block of "<weather><name>", else of "<name>", resolved into `block`; false (the
    // block untouched) when neither exists or the name is empty.
    bool ResolveAfx(const char* name, RenderLib::CXR_AfterEffectsConfig& block) const;

    // A name from the weather table ("Any", "Sunny", "Wet", "Cloudy", "Rainy"); 0 for others.
    static int WeatherFromName(const char* name);
    // A name from the context table ("Any", "Warm up", "Highlight", "Replay"); 0 for others.
    static int ContextFromName(const char* name);
    // Folder and name with exactly one backslash between them; the name alone without a folder.
    static ZUN::TString JoinPath(const char* folder, const char* name);

private:
    void ReadAfxParamsFile(const ZUN::TString& path);
    void Fault(const ZUN::TString& why);

    ZUN::CGrowableArray<VirtualCamera*> m_entries;
    ZUN::CGrowableArray<ZUN::TString> m_files;
    int m_filterByWeather = 1;
    int m_weather = 0;
    ZUN::TString m_trackFolder;
    ZUN::TString m_file;
    ZUN::TString m_folder;
    ZUN::TString m_suffix;
    const CXR_SampledSpline* m_pTrackSpline = nullptr;
    ZUN::CGrowableArray<ZUN::CObjectId> m_collected;
    ZUN::TString m_loadError;
    size_t m_loadFaults = 0;
};

} // namespace cameralib
