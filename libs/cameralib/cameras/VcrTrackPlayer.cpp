/*
 * Steps one track of a collection through recording or playback, keeping an index into the
 * collection instead of a pointer to the track. SetCollection has to come before FindTrack, which
 * otherwise selects nothing.
 */
#include "libs/cameralib/cameras/VcrTrackPlayer.h"

namespace cameralib {

void VcrTrackPlayer::Reset()
{
    m_trackIndex = 0;
    m_pCollection = nullptr;
    m_state = kStopped;
    m_fTime = 0.0f;
}

void VcrTrackPlayer::FindTrack(const ZUN::CObjectId& id)
{
    m_trackIndex = -1;
    if (!m_pCollection) return;
    for (size_t i = 0; i < m_pCollection->Count(); ++i)
        if (auto* track = dynamic_cast<BaseVcrTrack*>((*m_pCollection)[i]); track && track->m_id == id) {
            m_trackIndex = int(i);
            return;
        }
}

BaseVcrTrack* VcrTrackPlayer::GetTrack() const
{
    // The range is checked on each call because the collection may have changed since FindTrack.
    if (!m_pCollection || m_trackIndex < 0 || size_t(m_trackIndex) >= m_pCollection->Count()) return nullptr;
    return dynamic_cast<BaseVcrTrack*>((*m_pCollection)[size_t(m_trackIndex)]);
}

void VcrTrackPlayer::Step(CameraContext& context, float progress)
{
    if (m_state == kRecording) {
        if (m_fTime >= 0.0f)
            if (BaseVcrTrack* track = GetTrack()) track->Record(m_fTime, context);
    } else if (m_state == kPlaying) {
        BaseVcrTrack* track = m_fTime >= 0.0f ? GetTrack() : nullptr;
        bool played = false;
        if (track)
            played = progress <= -0.8999999761581421f ? track->Play(m_fTime, context)
                                                      : track->Play(track->GetLength() * progress, context);
        if (!played) {
            m_state = kStopped;
            m_fTime = 0.0f;
            context.cut = true;
            context.previousCollisionOffset = {0, 0, 0};
        }
    }
    // Time advances after the work, so the first step after Reset records or plays at time 0.
    if (m_state != kStopped) m_fTime += context.gameTimeStep;
}

} // namespace cameralib
