// The tracks' graphics, grouped by the data-content package that brought them and found
// by track id. One manager for the process.
#pragma once
#include <utility>
#include <vector>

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
    // Deletes the package's tracks.
    void UnloadPackage(const ZUN::CObjectId& packageId);
    // The first track of the id, packages in order; null when none has it.
    CTrackGfxZun* FindTrackGfx(const ZUN::CObjectId& trackId) const;
    size_t GetTrackCount() const;
    // By running index across the packages; null past the end.
    CTrackGfxZun* GetTrackAt(size_t index) const;

private:
    std::vector<std::pair<ZUN::CObjectId, std::vector<CTrackGfxZun*>>> m_packages;
};
