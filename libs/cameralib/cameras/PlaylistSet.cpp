/*
 * Turns a playlist document into a camera set record and steers the set built from it. Load opens
 * the file and hands its root to Read, which adds the usable children in document order; a child
 * that cannot be taken is dropped without costing the rest of the set. At run time Activate picks
 * the default entry by name, and AttachPlaylistCameras gives the playlist entries their world.
 */
#include "libs/cameralib/cameras/PlaylistSet.h"

#include "libs/cameralib/cameras/PlaylistCamera.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"

namespace cameralib {

const uint64_t* CXR_PlaylistSet::SXR_Params::GetClassId() const { return &PlaylistSetClassId(); }

namespace {

bool IsPlaylistElement(const CXR_XmlElement& e, const char* name)
{
    return e.IsElement() && XmlNames::EqualsUtf8(e.GetNameView(), name, true);
}

} // namespace

CXR_PlaylistSet::SXR_Params* CXR_PlaylistSet::Load(const char* path, const char* tag,
                                                   ZUN::CGrowableArray<ZUN::TString>* problems)
{
    if (!path || !*path) return nullptr;
    ScopedXmlDocument document(path);
    if (!document.IsLoaded() || !document.GetRoot()) {
        if (problems) problems->PushBack(ZUN::TString(path) + ": cannot be read");
        return nullptr;
    }
    return Read(*document.GetRoot(), tag, problems);
}

CXR_PlaylistSet::SXR_Params* CXR_PlaylistSet::Read(const CXR_XmlElement& root, const char* tag,
                                                   ZUN::CGrowableArray<ZUN::TString>* problems)
{
    if (!IsPlaylistElement(root, "Playlists")) {
        if (problems) problems->PushBack("the root is not \"Playlists\"");
        return nullptr;
    }
    auto* set = MemNew<SXR_Params>();
    if (!set) return nullptr;
    // Without this attribute the name stays empty, which Activate takes as no default.
    if (const char16_t* name = root.FindAttribute(std::string_view("Default"))) set->defaultEntryName = ZUN::Utf16ToUtf8(name);
    size_t count = 0;
    // This first pass only counts, so the reserve is an upper limit: five matching children with
    // one skipped reserve five places and fill four.
    for (const CXR_XmlElement* child = root.GetFirstChild(); child; child = child->GetNextSibling())
        if (IsPlaylistElement(*child, "Playlist") || IsPlaylistElement(*child, "Camera")) ++count;
    set->ReserveEntries(count);
    for (const CXR_XmlElement* child = root.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (IsPlaylistElement(*child, "Playlist")) {
            const char16_t* name = child->FindAttribute(std::string_view("Name"));
            const ZUN::TString text = name ? ZUN::Utf16ToUtf8(name) : ZUN::TString();
            // The limit applies to the UTF-8 text, where one accented letter takes two bytes,
            // since that is the form SetName receives.
            if (!name || text.size() >= CXR_Camera::SXR_Params::kNameSize) {
                if (problems) problems->PushBack(name ? "playlist \"" + text + "\": name longer than 127 characters, skipped"
                                                      : ZUN::TString("a playlist without \"Name\", skipped"));
                continue;
            }
            auto* playlist = MemNew<CXR_PlaylistCamera::SXR_Params>();
            if (!playlist) continue;
            playlist->SetName(text.c_str());
            // A record that fails to read is never offered to the set. The set takes a record over
            // only when AddEntry returns true, so either failure deletes it here.
            if (!playlist->ReadXml(tag, *child, problems) || !set->AddEntry(playlist)) MemDeleteObject(playlist);
        } else if (IsPlaylistElement(*child, "Camera")) {
            auto* camera = static_cast<CXR_Camera::SXR_Params*>(
                XmlMetadataSerializer().ReadRootObject(child, CXR_Camera::SXR_Params::GetMetaClass()));
            if (!camera) {
                if (problems) problems->PushBack("a camera that cannot be read, skipped");
                continue;
            }
            if (!set->AddEntry(camera)) MemDeleteObject(camera);
        }
    }
    return set;
}

void CXR_PlaylistSet::Activate(CameraContext& context)
{
    CXR_CameraSet::Activate(context);
    const auto* p = static_cast<const SXR_Params*>(GetParams());
    // Selecting after the base activation gives the named entry the last word.
    if (p && !p->defaultEntryName.empty()) SelectCameraByName(p->defaultEntryName.c_str());
}

void CXR_PlaylistSet::AttachPlaylistCameras(ZUN::CWorld& world)
{
    // Entries can be of mixed kinds. The class id is compared by value and must match before the
    // static cast, which checks nothing itself.
    for (size_t i = 0; i < GetEntryCount(); ++i)
        if (CXR_Camera* entry = GetEntry(i))
            if (entry->GetParams() && *entry->GetParams()->GetClassId() == PlaylistCameraClassId())
                static_cast<CXR_PlaylistCamera*>(entry)->AttachToWorld(world);
}

} // namespace cameralib
