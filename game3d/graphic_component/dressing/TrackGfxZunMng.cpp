#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"

#include "libs/genericlib/Memory.h"

CTrackGfxZunMng* CTrackGfxZunMng::GetInstance()
{
    static CTrackGfxZunMng s_instance;
    return &s_instance;
}

CTrackGfxZunMng::~CTrackGfxZunMng()
{
    for (auto& package : m_packages)
        for (CTrackGfxZun* t : package.second) MemDeleteObject(t);
}

void CTrackGfxZunMng::AddTrack(const ZUN::CObjectId& packageId, CTrackGfxZun* track)
{
    if (!track) return;
    for (auto& package : m_packages) {
        if (package.first == packageId) {
            package.second.push_back(track);
            return;
        }
    }
    m_packages.push_back({packageId, {track}});
}

void CTrackGfxZunMng::UnloadPackage(const ZUN::CObjectId& packageId)
{
    for (auto it = m_packages.begin(); it != m_packages.end(); ++it) {
        if (it->first == packageId) {
            for (CTrackGfxZun* t : it->second) MemDeleteObject(t);
            m_packages.erase(it);
            return;
        }
    }
}

CTrackGfxZun* CTrackGfxZunMng::FindTrackGfx(const ZUN::CObjectId& trackId) const
{
    for (const auto& package : m_packages)
        for (CTrackGfxZun* t : package.second)
            if (t->m_id == trackId) return t;
    return nullptr;
}

size_t CTrackGfxZunMng::GetTrackCount() const
{
    size_t count = 0;
    for (const auto& package : m_packages) count += package.second.size();
    return count;
}

CTrackGfxZun* CTrackGfxZunMng::GetTrackAt(size_t index) const
{
    for (const auto& package : m_packages) {
        if (index < package.second.size()) return package.second[index];
        index -= package.second.size();
    }
    return nullptr;
}
