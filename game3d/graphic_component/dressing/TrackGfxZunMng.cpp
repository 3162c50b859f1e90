#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"

#include "game3d/graphic_component/dressing/DressingListReader.h"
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
            // The erase invalidates the loop's iterator, so the return must follow at once.
            // AddTrack keeps one group per id, so no second one is left to find.
            m_packages.erase(it);
            return;
        }
    }
}

void CTrackGfxZunMng::SetStandIn(const ZUN::CObjectId& standIn, std::function<bool(const ZUN::CObjectId&)> replaces)
{
    const bool on = !standIn.IsEmpty() && replaces;
    m_standIn = on ? standIn : ZUN::CObjectId();
    m_replaces = on ? std::move(replaces) : nullptr;
}

CTrackGfxZun* CTrackGfxZunMng::FindTrackGfx(const ZUN::CObjectId& trackId) const
{
    CTrackGfxZun* own = FindOwnTrackGfx(trackId);
    // Only a track that has graphics of its own is replaced: one without stays unfound, as
    // it would be without the stand-in.
    if (own && m_replaces && trackId != m_standIn && m_replaces(trackId))
        if (CTrackGfxZun* standIn = FindStandInTrackGfx()) return standIn;
    return own;
}

CTrackGfxZun* CTrackGfxZunMng::FindStandInTrackGfx() const
{
    // The stand-in names an entry by its key ("TRACK_FOREST") or by its id, the folder its
    // files lie in ("ForestStage"), which the database's stand-in takes the stage's map from.
    if (CTrackGfxZun* byKey = FindOwnTrackGfx(m_standIn)) return byKey;
    // Runs only after the key search failed in every package, so a key wins over an equal id text
    // in an earlier package.
    for (const auto& package : m_packages)
        for (CTrackGfxZun* t : package.second)
            if (ZUN::CObjectId(std::string_view(t->m_szId)) == m_standIn) return t;
    return nullptr;
}

CTrackGfxZun* CTrackGfxZunMng::FindOwnTrackGfx(const ZUN::CObjectId& trackId) const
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
        // With packages of 2 and 3 tracks, index 3 becomes 1 and gives the second package's second
        // track; index 5 becomes 3, then 0, and ends in null.
        index -= package.second.size();
    }
    return nullptr;
}

bool CTrackGfxZunMng::LoadPackage(const char* path, const ZUN::CObjectId& packageId, std::string* error)
{
    std::vector<CCommonTrackGfxZun> commons;
    if (!DressingList::ReadEntries(path, "CommonDefinitions", commons, error)) return false;
    // Common definitions are not tied to the package: UnloadPackage leaves them in place.
    m_commons.insert(m_commons.end(), commons.begin(), commons.end());
    std::vector<CTrackGfxZun> tracks;
    DressingList::ReadEntries(path, "Track", tracks, error);
    for (const CTrackGfxZun& t : tracks) {
        if (!DressingList::IsInstallationPath(t.m_szSceneFile) || !DressingList::IsInstallationPath(t.m_szBasePath)) {
            // A track left out does not fail the load. The text is replaced each time, so it names
            // the last one.
            if (error) *error = std::string(path) + ": track \"" + t.m_szId + "\" leads outside the installation";
            continue;
        }
        // The vector dies on return, so the manager gets a heap copy that it can delete later.
        if (CTrackGfxZun* copy = MemNew<CTrackGfxZun>(t)) AddTrack(packageId, copy);
    }
    return true;
}
