/*
 * Plays a list of animated camera nodes one after another, each within its own time window.
 * ReadXml fills the parameters, AttachToWorld turns the named tracks into entries bound to objects
 * of the world, and Activate picks the entry to start with. Update advances the play time, steps
 * to the next entry when the window ends, drives the animator and copies the node's pose into the
 * context. m_current and m_fPlayTime belong together, so SelectEntry sets both. Until
 * AttachToWorld has found entries, Update leaves the pose to the base camera.
 */
#include "libs/cameralib/cameras/PlaylistCamera.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/xmllib/XmlElement.h"
#include "platform/engine/Hash.h"
#include "platform/render/Animator.h"
#include "platform/render/World.h"

namespace cameralib {

const uint64_t* CXR_PlaylistCamera::SXR_Params::GetClassId() const { return &PlaylistCameraClassId(); }

namespace {

ZUN::TString PlaylistAttribute(const CXR_XmlElement& element, const char* name, bool* present = nullptr)
{
    const char16_t* text = element.FindAttribute(std::string_view(name));
    if (present) *present = text != nullptr;
    return text ? ZUN::Utf16ToUtf8(text) : ZUN::TString();
}

void NotePlaylistProblem(ZUN::CGrowableArray<ZUN::TString>* problems, const ZUN::TString& text)
{
    if (problems) problems->PushBack(text);
}

} // namespace

bool CXR_PlaylistCamera::SXR_Params::ReadXml(const char* readTag, const CXR_XmlElement& element,
                                             ZUN::CGrowableArray<ZUN::TString>* problems)
{
    const ZUN::TString name = m_szCameraName;
    tag = readTag ? readTag : "";
    bool present = false;
    const ZUN::TString shuffleText = PlaylistAttribute(element, "Shuffle", &present);
    // "TRUE" switches it on and other text, such as "1", switches it off; only a missing attribute
    // keeps the earlier value.
    if (present) shuffle = shuffleText.size() == 4 && ZUN::EqualsNoCaseAscii(shuffleText, "true");
    ZUN::TString why;
    if (!defaultTrack.ReadXml(element, &why)) {
        NotePlaylistProblem(problems, "playlist \"" + name + "\": " + why + ", skipped");
        return false;
    }
    const ZUN::TString afx = PlaylistAttribute(element, "AfxCategory", &present);
    const ZUN::TString animator = PlaylistAttribute(element, "AnimatorName");
    const ZUN::TString animation = PlaylistAttribute(element, "AnimationName");
    // Lengths are in UTF-8 bytes. The effect name must be shorter than kAfxNameSize to leave room
    // for the terminator. The check comes before the three names are stored, so a refused playlist
    // keeps its old ones.
    if (afx.size() >= kAfxNameSize || animator.size() > 127 || animation.size() > 127) {
        NotePlaylistProblem(problems, "playlist \"" + name + "\": a name longer than its field, skipped");
        return false;
    }
    // A missing effect name keeps the present one, whereas missing animator and animation names
    // become empty.
    if (present) std::snprintf(m_szAfxVirtualCameraName, kAfxNameSize, "%s", afx.c_str());
    animatorName = animator;
    animationName = animation;
    for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement() || !XmlNames::EqualsUtf8(child->GetNameView(), "Track", true)) continue;
        PlaylistTrack track;
        // A bad track costs only itself: it is reported and the following tracks are still read.
        if (!track.ReadXml(*child, &why)) {
            NotePlaylistProblem(problems, "playlist \"" + name + "\": track " + why + ", skipped");
            continue;
        }
        tracks.PushBack(track);
    }
    return true;
}

void CXR_PlaylistCamera::AttachToWorld(ZUN::CWorld& world)
{
    const SXR_Params& p = Params();
    const uint64_t animationId = ZUN::CObjectId(p.animationName.c_str()).Get64();
    const uint64_t animatorId = ZUN::CObjectId(p.animatorName.c_str()).Get64();
    m_pAnimation = nullptr;
    auto& animations = world.GetAnimationManager();
    for (size_t i = 0; i < animations.GetSize(); ++i)
        if (auto* a = dynamic_cast<ZUN::CAnimation*>(animations.GetAt(i))) {
            if (a->GetId() == animationId) {
                m_pAnimation = a;
                break;
            }
            m_pAnimation = a; // the last one when none has the name
        }
    m_pAnimator = nullptr;
    auto& animators = world.GetAnimatorManager();
    for (size_t i = 0; i < animators.GetSize() && !m_pAnimator; ++i)
        if (auto* a = dynamic_cast<ZUN::CAnimator*>(animators.GetAt(i)); a && a->GetId() == animatorId) m_pAnimator = a;

    m_entries.Clear();
    // Without the animator the tracks have nothing to ride.
    if (!m_pAnimator) {
        m_current = 0;
        return;
    }
    m_entries.Reserve(p.tracks.Count());
    auto findObject = [&](uint64_t id) -> ZUN::CObject3d* {
        auto& objects = world.GetObjectManager();
        for (size_t i = 0; i < objects.GetSize(); ++i)
            if (ZUN::CObject3d* o = objects.GetAt(i); o && o->GetId() == id) return o;
        return nullptr;
    };
    for (uint32_t t = 0; t < p.tracks.Count(); ++t) {
        const PlaylistTrack& track = p.tracks[t];
        const uint64_t h = ZUN::Hash64(track.nodeName);
        PlaylistEntry entry;
        // Tracks that cannot be resolved get no entry, so the two indices drift apart: if track 1
        // of three fails, entry 1 refers to track 2.
        entry.track = t;
        bool found = false;
        // An animated entry needs both a target of the animator with the node's name and an
        // animation track for that target's index; the track supplies the time window.
        for (int i = 0; i < m_pAnimator->GetTargets() && !found; ++i) {
            ZUN::CObject3d* target = m_pAnimator->GetTarget(i);
            if (!target || target->GetId() != h || !m_pAnimation) continue;
            if (const auto* anim = m_pAnimation->FindAnimTrackByTargetIndex(i)) {
                entry.node = target;
                entry.lookAtNode = track.lookAtNodeName[0] ? findObject(ZUN::Hash64(track.lookAtNodeName)) : nullptr;
                entry.startTime = anim->startTime;
                entry.endTime = anim->endTime;
                found = true;
            }
        }
        if (!found) {
            const uint64_t id = track.nodeName[0] ? h : ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty).Get64();
            // A node that is not animated can still serve as a fixed camera. Its infinite end
            // means that Update never steps on from it.
            if (ZUN::CObject3d* still = findObject(id)) {
                entry.node = still;
                entry.startTime = 0.0f;
                entry.endTime = std::numeric_limits<float>::infinity();
                found = true;
            }
        }
        if (found) m_entries.PushBack(entry);
    }
    // With no entries this does nothing, and an older m_current may be out of range; Update checks
    // for that.
    SelectEntry(0);
}

void CXR_PlaylistCamera::SelectEntry(uint32_t index)
{
    if (index >= m_entries.Count()) return;
    m_current = index;
    m_fPlayTime = m_entries[index].startTime;
}

void CXR_PlaylistCamera::StepEntry(int step)
{
    const int count = int(m_entries.Count());
    if (count == 0) return;
    // The remainder keeps the sign of its left side, hence the correction: at entry 0 of 3, a step
    // of -1 gives -1 and then 2.
    int index = (int(m_current) + step) % count;
    if (index < 0) index += count;
    SelectEntry(uint32_t(index));
    // Entries with an empty window or no node are passed over, always forwards. The guard ends the
    // search when no entry is playable.
    for (int guard = 0; guard <= count; ++guard) {
        const PlaylistEntry& entry = m_entries[m_current];
        if (m_fPlayTime < entry.endTime && entry.node) return;
        SelectEntry((m_current + 1) % uint32_t(count));
    }
}

void CXR_PlaylistCamera::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    // Without restart each activation moves on by one entry: of three entries, 1 is followed by 2,
    // and 2 by 0.
    if (Params().restart || m_current + 1 >= m_entries.Count())
        SelectEntry(0);
    else
        SelectEntry(m_current + 1);
}

void CXR_PlaylistCamera::TakePose(CameraContext& context, const PlaylistEntry& entry) const
{
    const ZUN::GMatrix& m = entry.node->GetWorldMatrix();
    context.position = RowOf(m, 3);
    context.up = RowOf(m, 1);
    // The look-at node when the track has one, else straight ahead of the node.
    context.interest = entry.lookAtNode ? RowOf(entry.lookAtNode->GetWorldMatrix(), 3) : RowOf(m, 3) + RowOf(m, 2);
}

void CXR_PlaylistCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    if (m_current >= m_entries.Count()) {
        if (m_entries.Count() == 0) return;
        SelectEntry(0);
    }
    const SXR_Params& p = Params();
    {
        const PlaylistTrack& track = p.tracks[m_entries[m_current].track];
        m_fPlayTime += (track.speedFactor * p.defaultTrack.speedFactor) * context.realTimeStep;
    }
    // The new entry begins at its own start time; time run past the old end is dropped. The cut is
    // marked because the pose jumps to another node.
    if (m_fPlayTime >= m_entries[m_current].endTime) {
        StepEntry(1);
        context.MarkCut();
    }
    const PlaylistEntry& entry = m_entries[m_current];
    const PlaylistTrack& track = p.tracks[entry.track];
    // This first pose serves entries whose window is empty, for which the next test returns early
    // and leaves lens and planes alone.
    TakePose(context, entry);
    const float duration = entry.endTime - entry.startTime;
    if (!(duration > 0.0f)) return;
    // t is the linear share of the window, and an endless window stays at 0. With a window from 2
    // to 6 and play time 3, t is 0.25. A time function bends only the animation time: if it
    // answers 0.1, the animator is set to 2 + 0.1 * 4 = 2.4.
    const float t = std::isfinite(duration) ? (m_fPlayTime - entry.startTime) / duration : 0.0f;
    float animationTime = m_fPlayTime;
    if (track.timeFunction != eFunctionLinear && std::isfinite(duration))
        animationTime = entry.startTime + EvaluateTimeFunction(track.timeFunction, t) * duration;
    if (m_pAnimator) {
        m_pAnimator->SetAnimTime(0, animationTime);
        m_pAnimator->ManualUpdate();
    }
    // Focal values are in degrees, and zero or less means not given. The track's pair is mixed by
    // t, so 40 to 60 at t = 0.25 gives 45, about 0.785 radians. One value alone stays constant;
    // then come the playlist's defaults, and 60 last.
    float fov = 60.0f;
    if (track.startFocal > 0.0f && track.endFocal > 0.0f)
        fov = track.startFocal + (track.endFocal - track.startFocal) * t;
    else if (track.startFocal > 0.0f)
        fov = track.startFocal;
    else if (track.endFocal > 0.0f)
        fov = track.endFocal;
    else if (p.defaultTrack.startFocal > 0.0f)
        fov = p.defaultTrack.startFocal;
    else if (p.defaultTrack.endFocal > 0.0f)
        fov = p.defaultTrack.endFocal;
    context.verticalFov = fov * 0.01745329238474369f;
    // The animator has moved the nodes since the first pose was taken, so it is read again;
    // otherwise the view would lag behind the animation.
    TakePose(context, entry);
    // The track's plane goes before the playlist's, and with neither the context keeps its own.
    if (track.nearPlane > 0.0f)
        context.nearPlane = track.nearPlane;
    else if (p.defaultTrack.nearPlane > 0.0f)
        context.nearPlane = p.defaultTrack.nearPlane;
    if (track.farPlane > 0.0f)
        context.farPlane = track.farPlane;
    else if (p.defaultTrack.farPlane > 0.0f)
        context.farPlane = p.defaultTrack.farPlane;
}

} // namespace cameralib
