// The tracks' graphics entries, grouped by the data-content package that brought them and
// searched by track id. The dressing import fills it; until it reads the tracks list the
// program (and its tests) enter tracks with AddTrack.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "game3d/graphic_component/dressing/TrackGfxZun.h"
#include "libs/genericlib/ObjectId.h"

class CTrackGfxZunMng {
public:
    static CTrackGfxZunMng* GetInstance();
    ~CTrackGfxZunMng();

    // The entry of the first package, in package order, that has the track; null when none.
    const CTrackGfxZun* FindTrackGfx(const ZUN::CObjectId& track) const;
    size_t GetTrackCount() const;
    // By running index across the packages in order; null past the end.
    const CTrackGfxZun* GetTrackAt(size_t index) const;
    // Adds an entry to the package (made when absent); the track's id is the hash of its
    // text. False when memory runs out.
    bool AddTrack(const ZUN::CObjectId& package, const char* idText, const char* sceneFile);
    // Drops the package and its entries; nothing when there is none.
    void UnloadPackage(const ZUN::CObjectId& package);

private:
    struct Package {
        ZUN::CObjectId id;
        std::vector<CTrackGfxZun*> tracks;
    };
    std::vector<Package> m_packages;
};
