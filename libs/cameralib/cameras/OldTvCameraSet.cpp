/*
 * Loads TV cameras from an XML document into a camera set and, while running, selects the one
 * whose index equals the zone the target is in. Loading goes from LoadTvCameras through
 * LoadTvCameraFile and ReadTvCameraDocument to ReadTvCamera, which builds one record from one
 * CAMERA element; the recorded moves named by the records are fetched last. Update matches zones
 * against m_iId, which comes from the index attribute. The document's version is handed down the
 * chain and decides how some attributes are read. The after-effect switch is a global shared by
 * all sets and is consulted during loading, so it must be set beforehand.
 */
#include "libs/cameralib/cameras/OldTvCameraSet.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "libs/cameralib/behaviours/BehavAnticipation.h"
#include "libs/cameralib/behaviours/BehavTargetNoise.h"
#include "libs/cameralib/behaviours/BehavVibration.h"
#include "libs/cameralib/cameras/FileBinaryStream.h"
#include "libs/cameralib/cameras/OldTvCamera.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/xmllib/XmlValueReaders.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_OldTvCameraSet::SXR_Params, "cameralib::CXR_OldTvCameraSetSXR_Params")
{
    c.Parent<CXR_CameraSet::SXR_Params>().StructId(TvCameraSetClassId());
    c.Member("m_uiVersion", &SXR_Params::m_uiVersion);
}

CXR_OldTvCameraSet::SXR_Params::SXR_Params()
{
    static const ZUN::CObjectId tv("CAMERA_TV");
    m_szDescription = tv;
}

const uint64_t* CXR_OldTvCameraSet::SXR_Params::GetClassId() const { return &TvCameraSetClassId(); }

void CXR_OldTvCameraSet::Update(CameraContext& context)
{
    // A manual set skips the zone test altogether, so the base update runs even where the zone is
    // negative.
    if (!m_bManual) {
        const int zone = context.targetState.track.zone;
        // Off the zoned part of the track the set and its cameras rest.
        if (zone < 0) return;
        CXR_Camera* current = GetCurrentEntry();
        // -1 stands for a current entry of another kind. The test below then fails, so such a
        // camera stays until something else selects a new one.
        const int covered =
            IsOldTvCamera(current) ? static_cast<const CXR_OldTvCamera::SXR_Params*>(current->GetParams())->m_iId : -1;
        // The first entry with the wanted index wins: with camera 3 current and zone 4 entered,
        // the entries are scanned for m_iId 4. When none has it, the old camera stays current.
        if (covered >= 0 && covered != zone)
            for (size_t i = 0; i < GetEntryCount(); ++i) {
                CXR_Camera* entry = GetEntry(i);
                if (IsOldTvCamera(entry) &&
                    static_cast<const CXR_OldTvCamera::SXR_Params*>(entry->GetParams())->m_iId == zone) {
                    SelectCamera(entry);
                    break;
                }
            }
    }
    CXR_CameraSet::Update(context);
}

} // namespace cameralib

// --- TV camera files ---

namespace cameralib {

namespace tvfile {

bool g_tvAfxEnabled = true;

std::string Narrow(const char16_t* text) { return text ? XmlNames::NarrowAscii(text, 512) : std::string(); }

// Attribute readers: a missing attribute leaves the value as it was.
bool ReadFloat(const CXR_XmlElement& e, const char* name, float& out)
{
    return XmlReadFloatAttribute(name, &out, const_cast<CXR_XmlElement*>(&e)) != nullptr;
}
bool ReadInt(const CXR_XmlElement& e, const char* name, int& out)
{
    return XmlReadIntAttribute(name, &out, const_cast<CXR_XmlElement*>(&e)) != nullptr;
}
bool ReadBool(const CXR_XmlElement& e, const char* name, bool& out)
{
    return XmlReadBoolAttribute(name, &out, const_cast<CXR_XmlElement*>(&e)) != nullptr;
}
bool ReadVector(const CXR_XmlElement& e, const char* name, ZUN::GVector3& out)
{
    return XmlReadVector3Attribute(name, &out.x, const_cast<CXR_XmlElement*>(&e)) != nullptr;
}

bool IsElementNamed(const CXR_XmlElement& e, const char16_t* name)
{
    return e.IsElement() && ZUN::EqualsNoCaseAscii(e.GetNameView(), std::u16string_view(name));
}

// Fills key frames from ModeTV and adds up to three optional behaviours. `accepted` is both the
// number of frames stored and the next free index, so it must come in as 0; the caller uses it to
// decide whether a second frame has to be made up. Frame 0 must already hold the camera's
// position, since later frames are placed relative to it.
void ReadExternalBehaviours(const CXR_XmlElement& external, CXR_OldTvCamera::SXR_Params& record, int version,
                            float startPos, float stopPos, uint32_t& accepted)
{
    using KeyFrame = CXR_OldTvCamera::SXR_Params::SXR_KeyFrame;
    if (const CXR_XmlElement* mode = external.FindChild(u"ModeTV")) {
        ZUN::GVector3 offset{0, 0, 0};
        ReadVector(*mode, "vPosOffset", offset);
        const ZUN::GVector3 origin = record.m_aoKeyFrames[0].m_vPosition;
        for (const CXR_XmlElement* node = mode->GetFirstChild(); node && accepted < CXR_OldTvCamera::kMaxKeyFrames;
             node = node->GetNextSibling()) {
            if (!IsElementNamed(*node, u"vKFFocalNode")) continue;
            const CXR_XmlElement* textNode = node->GetFirstChild();
            const std::string text = textNode && textNode->IsText() ? Narrow(textNode->GetText()) : std::string();
            float a = 0, b = 0, c = 0;
            // The text holds the angle, the spline position and an optional roll: "0.8,0.5" gives
            // a = 0.8, b = 0.5 and a roll of 0. With fewer than two numbers the node is dropped
            // and uses no slot.
            int n = std::sscanf(text.c_str(), "%f,%f,%f", &a, &b, &c);
            if (n < 2) {
                c = 0;
                n = std::sscanf(text.c_str(), "%f,%f", &a, &b);
            }
            if (n < 2) continue;
            KeyFrame& k = record.m_aoKeyFrames[accepted];
            k.m_fRadFocal = a;
            k.m_fSplinePos = b;
            k.m_fRoll = c;
            k.m_fSplinePoint = {0, 0, 0};
            if (accepted >= 1) {
                float g = b;
                // From version 2 on, b is in the units of fStartPos and fStopPos and becomes a
                // fraction of that range: start 100, stop 300 and b 150 give g = 0.25, so an
                // offset of (8, 0, 0) puts the frame 2 away from the origin. Older documents use b
                // as the fraction directly. The 0.001 test avoids dividing by an empty range.
                if (version > 1) {
                    g = b - startPos;
                    if (std::fabs(stopPos - startPos) > 0.001f) g /= stopPos - startPos;
                }
                k.m_vPosition = origin + offset * g;
            }
            ++accepted;
        }
    }
    if (const CXR_XmlElement* e = external.FindChild(u"Vibration")) {
        auto* b = MemNew<CXR_BehavVibration::SXR_Params>();
        ReadVector(*e, "vSpring0", b->vSpring[0]);
        ReadVector(*e, "vSpring1", b->vSpring[1]);
        ReadFloat(*e, "fMaxVibTime", b->fMaxVibTime);
        ReadFloat(*e, "fDelayBeforeStart", b->fDelayBeforeStart);
        // The record takes the block over only when AddBehaviour answers true; a refused one still
        // belongs to this function and has to be freed. The other two behaviours follow the same
        // rule.
        if (!record.AddBehaviour(b)) MemDeleteObject(b);
    }
    if (const CXR_XmlElement* e = external.FindChild(u"Anticipation")) {
        auto* b = MemNew<CXR_BehavAnticipation::SXR_Params>();
        ReadFloat(*e, "fMultInit", b->m_fMultInit);
        ReadFloat(*e, "fMultMax", b->m_fMultMax);
        if (!record.AddBehaviour(b)) MemDeleteObject(b);
    }
    if (const CXR_XmlElement* e = external.FindChild(u"TargetNoise")) {
        auto* b = MemNew<CXR_BehavTargetNoise::SXR_Params>();
        ReadFloat(*e, "fNoiseDeltaTime", b->m_fNoiseDeltaTime);
        ReadFloat(*e, "fAmplitudeBase", b->m_fAmplitudeBase);
        ReadFloat(*e, "fFrequencyBase", b->m_fFrequencyBase);
        ReadFloat(*e, "fAmplitudeRange", b->m_fAmplitudeRange);
        ReadFloat(*e, "fFrequencyRange", b->m_fFrequencyRange);
        ReadFloat(*e, "fFriction", b->m_fFriction);
        if (!record.AddBehaviour(b)) MemDeleteObject(b);
    }
}

} // namespace tvfile

using namespace tvfile;

void CXR_OldTvCameraSet::SXR_Params::SetTvAfxEnabled(bool enabled) { g_tvAfxEnabled = enabled; }
bool CXR_OldTvCameraSet::SXR_Params::IsTvAfxEnabled() { return g_tvAfxEnabled; }

// The caller owns the returned record and must give it to a set or free it with MemDeleteObject.
// Defaults are written before the attributes are read, because a missing attribute leaves its
// value untouched.
CXR_OldTvCamera::SXR_Params* CXR_OldTvCameraSet::SXR_Params::ReadTvCamera(const CXR_XmlElement& element, int version,
                                                                         VirtualCameraLibrary* library) const
{
    auto* record = MemNew<CXR_OldTvCamera::SXR_Params>();
    if (!record) return nullptr;
    ReadInt(element, "index", record->m_iId);
    CXR_OldTvCamera::SXR_Params::SXR_KeyFrame& first = record->m_aoKeyFrames[0];
    first.m_fRadFocal = 1.0471976f;
    first.m_fSplinePos = 0.0f;
    first.m_fSplinePoint = {0, 0, 0};
    record->m_uiFramesCount = 1;

    if (const char16_t* name = element.FindAttribute(std::string_view("szName")))
        record->SetName(ZUN::Utf16ToUtf8(name).c_str());
    if (const char16_t* track = element.FindAttribute(std::string_view("VcrTrackFileName")))
        record->m_szVcrTrackName = ZUN::Utf16ToUtf8(track);
    ReadVector(element, "vPosition", first.m_vPosition);
    float startPos = -1.0f, stopPos = -1.0f;
    ReadFloat(element, "fStartPos", startPos);
    ReadFloat(element, "fStopPos", stopPos);
    if (version > 1) {
        ReadBool(element, "bIgnoreTarget", record->m_bIgnoreTarget);
    } else {
        // Older documents express this through dwType: 0 ignores the target, another number
        // follows it. Without the attribute the record's own default stays.
        int type = 0;
        if (ReadInt(element, "dwType", type)) record->m_bIgnoreTarget = type == 0;
    }
    ReadVector(element, "vRotation", record->m_vRotation);

    uint32_t accepted = 0;
    if (const CXR_XmlElement* external = element.FindChild(u"ExternalBehaviour"))
        ReadExternalBehaviours(*external, *record, version, startPos, stopPos, accepted);

    if (g_tvAfxEnabled && library) {
        if (const CXR_XmlElement* afx = element.FindChild(u"Afx")) {
            // Entries from `before` on are those this camera's document added. The first of them
            // without a parent is hung under the library's default entry, and the search stops
            // there.
            const size_t before = library->GetCount();
            library->ReadDocument(*afx, record->m_szCameraName, nullptr);
            for (size_t i = before; i < library->GetCount(); ++i)
                if (!library->GetEntry(i).parent) {
                    library->GetEntry(i).SetParent(library->FindDefault());
                    break;
                }
        } else {
            library->CreateDefaultsFor(record->m_szCameraName);
        }
    } else {
        std::snprintf(record->m_szAfxVirtualCameraName, sizeof record->m_szAfxVirtualCameraName, "Track");
    }

    // The record leaves with at least two frames. With none or one accepted, frame 0 is doubled
    // and the pair is placed at 0 and 1, which gives the same view at both ends; the spline
    // position of a single parsed frame is overwritten by this.
    if (accepted >= 2) {
        record->m_uiFramesCount = accepted;
    } else {
        record->m_uiFramesCount = 2;
        record->m_aoKeyFrames[1] = record->m_aoKeyFrames[0];
        record->m_aoKeyFrames[1].m_fSplinePos = 1.0f;
        record->m_aoKeyFrames[0].m_fSplinePos = 0.0f;
    }
    return record;
}

bool CXR_OldTvCameraSet::SXR_Params::LoadTvCameraFile(const char* path, const char* setName,
                                                      VirtualCameraLibrary* library)
{
    // The name is set before the file is opened, so a failed load still renames the set.
    SetName(setName);
    ScopedXmlDocument document(path);
    const CXR_XmlElement* root = document.IsLoaded() ? document.GetRoot() : nullptr;
    return root && ReadTvCameraDocument(*root, library);
}

bool CXR_OldTvCameraSet::SXR_Params::ReadTvCameraDocument(const CXR_XmlElement& root, VirtualCameraLibrary* library)
{
    // A document without a Version attribute counts as 0 and takes the older branches.
    int version = 0;
    ReadInt(root, "Version", version);
    m_uiVersion = uint32_t(version);
    const CXR_XmlElement* group = root.FindChild(u"DEFAULT_GROUP");
    if (!group) return false;
    // Counting first lets the room be reserved in one go; cameras already in the set are kept and
    // included in the size.
    size_t count = 0;
    for (const CXR_XmlElement* e = group->GetFirstChild(); e; e = e->GetNextSibling())
        if (IsElementNamed(*e, u"CAMERA")) ++count;
    ReserveEntries(psCameras.Count() + count);
    for (const CXR_XmlElement* e = group->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!IsElementNamed(*e, u"CAMERA")) continue;
        CXR_OldTvCamera::SXR_Params* record = ReadTvCamera(*e, version, library);
        // The set owns the record once AddEntry accepts it. A refused record is freed here and
        // reading goes on, so the answer is still true.
        if (record && !AddEntry(record)) MemDeleteObject(record);
    }
    return true;
}

bool CXR_OldTvCameraSet::SXR_Params::LoadTvCameras(const char* path, const char* setName, VcrTrackCollection& tracks,
                                                   const char* trackFolder, const int* behaviourCount,
                                                   VirtualCameraLibrary* library, std::string* error)
{
    (void)behaviourCount;
    FileBinaryStream::SetTrackFolder(trackFolder);
    if (!LoadTvCameraFile(path, setName, library)) {
        if (error) *error = std::string(path ? path : "(no name)") + ": no TV cameras could be read";
        return false;
    }
    std::string refused;
    for (CXR_Camera::SXR_Params* entry : psCameras) {
        if (*entry->GetClassId() != OldTvCameraClassId()) continue;
        const auto* tv = static_cast<const CXR_OldTvCamera::SXR_Params*>(entry);
        if (tv->m_szVcrTrackName.empty()) continue;
        // One refused move does not end the loop: the remaining moves are still loaded, and the
        // reasons are gathered for the answer after it.
        std::string why;
        if (GetOrLoadVcrTrack(tracks, tv->m_szVcrTrackName.c_str(), &why)) continue;
        // Several cameras may name one refused file: it is said once.
        if (refused.find(why) != std::string::npos) continue;
        refused += (refused.empty() ? "" : "; ") + why;
    }
    if (refused.empty()) return true;
    if (error) *error = refused;
    return false;
}

} // namespace cameralib
