// The tracks' graphics, grouped by the data-content package that brought them and found
// by track id. One manager for the process.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game3d/graphic_component/dressing/CommonGfxZun.h"
#include "game3d/graphic_component/dressing/TrackGfxZun.h"

class CTrackGfxZunMng {
public:
    static CTrackGfxZunMng* GetInstance();

    CTrackGfxZunMng() = default;
    CTrackGfxZunMng(const CTrackGfxZunMng&) = delete;
    CTrackGfxZunMng& operator=(const CTrackGfxZunMng&) = delete;
    ~CTrackGfxZunMng();

    // Appends a track to the package (made when new); the manager deletes it.
    void AddTrack(const ZUN::CObjectId& packageId, CTrackGfxZun* track);
    // Appends the file's "CommonDefinitions" and its "Track" entries to the package (made
    // when new). A track whose "SceneFile" or "BasePath" leads outside the installation is
    // left out, its id in `error`; false, with the reason, when the file does not load.
    bool LoadPackage(const char* path, const ZUN::CObjectId& packageId, std::string* error = nullptr);
    // The first common definition of the track lists; null while none was read.
    const CCommonTrackGfxZun* GetCommonDefinition() const { return m_commons.empty() ? nullptr : &m_commons.front(); }
    size_t GetCommonCount() const { return m_commons.size(); }
    // Deletes the package's tracks.
    void UnloadPackage(const ZUN::CObjectId& packageId);
    // The first track of the id, packages in order; null when none has it. While a stand-in
    // is set, a track it replaces is found as the stand-in's entry.
    CTrackGfxZun* FindTrackGfx(const ZUN::CObjectId& trackId) const;
    // A test run's stand-in: every track with an entry of its own that `replaces` holds is
    // found as the entry `standIn` (a key script steers the test stage's straight, not a
    // stage of bends). An empty id, or a missing `replaces`, sets no stand-in.
    void SetStandIn(const ZUN::CObjectId& standIn, std::function<bool(const ZUN::CObjectId&)> replaces);
    const ZUN::CObjectId& GetStandIn() const { return m_standIn; }
    size_t GetTrackCount() const;
    // By running index across the packages; null past the end.
    CTrackGfxZun* GetTrackAt(size_t index) const;

private:
    CTrackGfxZun* FindOwnTrackGfx(const ZUN::CObjectId& trackId) const;
    // The entry the stand-in names, by its key or else by its id (null: none).
    CTrackGfxZun* FindStandInTrackGfx() const;

    ZUN::CObjectId m_standIn;
    std::function<bool(const ZUN::CObjectId&)> m_replaces;
    std::vector<std::pair<ZUN::CObjectId, std::vector<CTrackGfxZun*>>> m_packages;
    std::vector<CCommonTrackGfxZun> m_commons;
};
