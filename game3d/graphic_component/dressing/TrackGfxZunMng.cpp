#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"

#include "libs/genericlib/Memory.h"

CTrackGfxZunMng* CTrackGfxZunMng::GetInstance()
{
    static CTrackGfxZunMng s_manager;
    return &s_manager;
}

CTrackGfxZunMng::~CTrackGfxZunMng()
{
    for (Package& p : m_packages)
        for (CTrackGfxZun* t : p.tracks) MemDeleteObject(t);
}

const CTrackGfxZun* CTrackGfxZunMng::FindTrackGfx(const ZUN::CObjectId& track) const
{
    for (const Package& p : m_packages)
        for (const CTrackGfxZun* t : p.tracks)
            if (t->GetId().IsEqual(track)) return t;
    return nullptr;
}

size_t CTrackGfxZunMng::GetTrackCount() const
{
    size_t n = 0;
    for (const Package& p : m_packages) n += p.tracks.size();
    return n;
}

const CTrackGfxZun* CTrackGfxZunMng::GetTrackAt(size_t index) const
{
    for (const Package& p : m_packages) {
        if (index < p.tracks.size()) return p.tracks[index];
        index -= p.tracks.size();
    }
    return nullptr;
}

bool CTrackGfxZunMng::AddTrack(const ZUN::CObjectId& package, const char* idText, const char* sceneFile)
{
    Package* target = nullptr;
    for (Package& p : m_packages)
        if (p.id.IsEqual(package)) target = &p;
    if (!target) {
        m_packages.push_back(Package{package, {}});
        target = &m_packages.back();
    }
    const std::string text = idText ? idText : "";
    CTrackGfxZun* track = MemNew<CTrackGfxZun>(text.empty() ? ZUN::CObjectId() : ZUN::CObjectId(std::string_view(text)),
                                              text, sceneFile ? sceneFile : "");
    if (!track) return false;
    target->tracks.push_back(track);
    return true;
}

void CTrackGfxZunMng::UnloadPackage(const ZUN::CObjectId& package)
{
    for (size_t i = 0; i < m_packages.size(); ++i) {
        if (!m_packages[i].id.IsEqual(package)) continue;
        for (CTrackGfxZun* t : m_packages[i].tracks) MemDeleteObject(t);
        m_packages.erase(m_packages.begin() + ptrdiff_t(i));
        return;
    }
}
