/*
 * Runs the pace-note strip: Update follows the car along the stage's icons and queues them,
 * Process moves queued icons in and out of the widget's slots, and OnLabel hears from the movie
 * how far a slot's animation has come. An entry goes from kWaiting through kComingIn, kShown and
 * kGoingOut to kGone and then leaves the queue. Process takes the steps that start an animation
 * and OnLabel those that end one, so both work on the same queue and marks. The target has to be
 * set before Restart, which places the strip at the car's position.
 */
#include "game/overprints/PaceNoteController.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/codriver/PacenoteTiming.h"
#include "game/overprints/RaceObserver.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/ManualRespawn.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/RaceEvents.h"
#include "platform/engine/String.h"

namespace {

bool SameText(const char* a, const char* b) { return ZUN::EqualsNoCaseAscii(a, b); }

// The text contains the part, letter case aside.
bool Contains(std::string_view text, std::string_view part)
{
    for (size_t i = 0; i + part.size() <= text.size(); ++i)
        if (ZUN::EqualsNoCaseAscii(text.substr(i, part.size()), part)) return true;
    return false;
}

} // namespace

PaceNoteController::PaceNoteController(const CXR_GameConfig* configuration)
    : config(configuration ? configuration : CXR_GameFileMng::GetInstance()->GetGameConfig())
{
    // Update empties a queue longer than kMaxQueued and then adds at most two entries, so this
    // room is not outgrown.
    queue.reserve(kMaxQueued + 3);
    HudRace::Observe(this);
}

PaceNoteController::~PaceNoteController()
{
    HudRace::Leave(this);
    labels.Detach();
}

void PaceNoteController::SetEnabled(bool on)
{
    enabled = on;
    Clear();
}

void PaceNoteController::SetWidget(Widgets::Racing::PaceNote* w)
{
    widget = w;
    iconIds.clear();
    for (const auto& [number, name] : config->m_PaceNoteIcons) iconIds.emplace_back(name.c_str());
    iconCount = int(iconIds.size());
    lookAhead = config->m_uiNotesSpecialDistance;
    if (!widget) return;
    widget->SetIconIds(iconIds);
    // The signs read the widget's own copy of the ids.
    widget->SetTextureList(widget->GetIconIds().data(), iconCount);
    widget->SetVisible(false);
    labels.SetPublisher(&widget->GetLabelPublisher());
}

void PaceNoteController::SetTarget(CXR_BaseVehicle* vehicle)
{
    target = vehicle;
    aiComponent = vehicle ? vehicle->GetAIComponent() : nullptr;
}

void PaceNoteController::SetTimingOffset(float offset)
{
    timingOffset = offset;
    Restart();
}

float PaceNoteController::StageDistance() const
{
    const CXR_PlayComponent* play = target ? target->GetPlayComponent() : nullptr;
    return play ? play->GetStageDistance() : 0.0f;
}

float PaceNoteController::Position() const { return PacenoteTiming::Position(StageDistance(), startDistance, timingOffset); }

bool PaceNoteController::IsAIDriving() const
{
    const CXR_PhysicsComponent* physics = target ? target->GetPhysicsComponent() : nullptr;
    return physics && physics->IsAIDriven();
}

bool PaceNoteController::Ready() const { return target && aiComponent && !IsAIDriving() && icons && icons->Count() > 0; }

// Follows target without a check, so it may be called only after Ready has said yes, as Update
// does.
bool PaceNoteController::StripVisible() const
{
    if (IsAIDriving() || raceEnded) return false;
    const CXR_PlayComponent* play = target->GetPlayComponent();
    if (play && play->GetWrongWayCounter() > 3) return false;
    const CXR_PhysicsComponent* physics = target->GetPhysicsComponent();
    // Gear index 0 is reverse.
    if (physics && physics->GetEngine().GetGear() == -1) return false;
    // The closing stretch of a circuit's last lap.
    const CAbsRace* race = CurrentRace.Get();
    const CXR_BaseVehicleManager* manager = race ? race->GetVehicleManager() : nullptr;
    const CXR_SampledSpline* track = manager && manager->GetPlayManager() ? manager->GetPlayManager()->GetTrackSpline(0) : nullptr;
    // With 3 laps on a closed track, a lap count of 2 gives 2 + 1 >= 3 and the test applies; a
    // count of 1 leaves the strip showing.
    if (play && track && track->IsClosed() && race->GetSettings() && play->GetLapCount() + 1 >= race->GetSettings()->NumLaps &&
        play->GetDistanceToFinish() < config->m_fHideDistanceFromEnd)
        return false;
    return true;
}

// Empties the strip but leaves nextIcon alone, so the next Update begins again with the icon the
// caller has settled on.
void PaceNoteController::Clear()
{
    if (!hidden) {
        // Hidden first: the rewound slots' labels come back at once and are not for the queue.
        hidden = true;
        if (widget) widget->HideSlots();
    }
    inSeen = outSeen = waitingForPhases = false;
    nextSlot = 0;
    firstIcon = true;
    queue.clear();
}

void PaceNoteController::Restart()
{
    nextIcon = 0;
    Clear();
    if (!Ready()) return;
    // Position takes startDistance, so this must be set first. With icons at 0, 40 and 120 and a
    // position of 40, nextIcon ends at 2.
    startDistance = StageDistance();
    const float p = Position();
    while (nextIcon < int(icons->Count()) && (*icons)[size_t(nextIcon)].Distance <= p) ++nextIcon;
}

void PaceNoteController::OnNotify(IObject* sender, int32_t event, uintptr_t argument)
{
    if (!HudRace::FromRace(sender) || !enabled) return;
    if (event == RaceEvent_StateChanged && argument == 1) {
        raceEnded = false;
        Restart();
    } else if (event == RaceEvent_RaceEnded) {
        raceEnded = true;
    }
}

int32_t PaceNoteController::IconNumber(const CXR_PaceNoteIcon& note) const
{
    auto it = config->m_PaceNoteKeyIndices.find(ZUN::CObjectId(note.PaceNoteType));
    return it == config->m_PaceNoteKeyIndices.end() ? -1 : it->second;
}

bool PaceNoteController::IsQueued(int32_t distance) const
{
    for (const Queued& q : queue)
        if (q.distance == distance) return true;
    return false;
}

void PaceNoteController::Enqueue(int32_t icon, int32_t distance)
{
    Queued q;
    q.slot = nextSlot;
    q.icon = icon;
    q.distance = distance;
    q.slotObject = widget ? widget->GetSlot(nextSlot) : nullptr;
    queue.push_back(q);
    // Slots are handed out in a ring, so in a queue longer than the strip later entries share
    // slots with earlier ones. Mark, Process and OnLabel therefore keep to the first kStripSlots
    // entries.
    nextSlot = (nextSlot + 1) % kStripSlots;
}

void PaceNoteController::Update(float)
{
    if (!Ready()) return;
    if (queue.size() > kMaxQueued) Clear();
    const float p = Position();
    const bool visible = StripVisible();
    if (widget) widget->SetVisible(visible);
    // Back past an icon (a rewind): the strip starts again from the icon before the car.
    for (int steps = 0; nextIcon - 1 > 0 && (*icons)[size_t(nextIcon - 1)].Distance > p && steps < kMaxStepsBack; ++steps) {
        Clear();
        --nextIcon;
    }
    const int count = int(icons->Count());
    if (nextIcon >= count) return;
    const CXR_PaceNoteIcon& note = (*icons)[size_t(nextIcon)];
    // After a Clear one icon is let through whatever the distance and visibility, so a note can
    // show before the car reaches it. It does not count as passed yet: with notes at 100 and 180
    // and a position of 50, the one at 100 is queued now, and nextIcon moves on only once 100 is
    // reached.
    if (!((p >= note.Distance && visible) || firstIcon)) return;
    const int index = nextIcon;
    const int32_t icon = IconNumber(note);
    if (!firstIcon) ++nextIcon;
    const CXR_PlayComponent* play = target->GetPlayComponent();
    if (const auto* respawn = play ? dynamic_cast<const ManualRespawn*>(play->FindPlayElement(ZUN::CObjectId("ManualRespawn"))) : nullptr;
        respawn && respawn->RespawnPressed_PrevFrame && respawn->RespawnPressedTime >= 0.0f) {
        ++nextIcon;
        Clear();
        return;
    }
    hidden = false;
    if (icon >= 0) {
        firstIcon = false;
        // The whole-number distance identifies an icon in the queue, so notes at 120.2 and 120.9
        // count as one.
        const int32_t distance = int32_t(note.Distance);
        if (enabled && !IsQueued(distance)) Enqueue(icon, distance);
    }
    // Nothing is queued while disabled, but nextIcon has gone on following the car, so the strip
    // resumes from there when enabled again.
    if (!enabled) return;
    if (index + 1 < count) {
        const CXR_PaceNoteIcon& ahead = (*icons)[size_t(index + 1)];
        const int32_t aheadIcon = IconNumber(ahead);
        const int32_t aheadDistance = int32_t(ahead.Distance);
        if (ahead.Distance - p <= float(lookAhead) && aheadIcon >= 0 && !IsQueued(aheadDistance)) Enqueue(aheadIcon, aheadDistance);
    }
    Process(false);
}

// Holds a group back until the animations have moved on: the front entries that are no longer
// waiting, plus the first waiting one. Process(false) passes over marked entries and Process(true)
// handles them alone. Phases already reached count at once: a shown entry sets inSeen, a gone one
// outSeen.
void PaceNoteController::Mark()
{
    inSeen = outSeen = false;
    waitingForPhases = true;
    bool firstWaiting = true;
    for (size_t i = 0; i < queue.size() && i < size_t(kStripSlots); ++i) {
        Queued& q = queue[i];
        if (q.state == kShown) inSeen = true;
        if (q.state == kGone) outSeen = true;
        if (q.state != kWaiting) {
            q.mark = true;
        } else if (firstWaiting) {
            q.mark = true;
            firstWaiting = false;
        }
    }
}

void PaceNoteController::Process(bool markedForm)
{
    int waiting = 0;
    for (size_t i = 0; i < queue.size() && i < size_t(kStripSlots); ++i) waiting += queue[i].state == kWaiting;
    if (!markedForm) {
        for (size_t i = 0; i < queue.size() && i < size_t(kStripSlots); ++i)
            if (queue[i].state == kComingIn || queue[i].state == kGoingOut) {
                Mark();
                break;
            }
    }
    bool started = false;
    size_t seen = 0;
    // An erased entry counts in seen while i stays put, so a pass handles the entries that stood
    // in front when it began and none that moved up from behind them.
    for (size_t i = 0; i < queue.size() && seen < size_t(kStripSlots); ++seen) {
        Queued& q = queue[i];
        if (q.mark != markedForm) {
            ++i;
            continue;
        }
        if (markedForm) q.mark = false;
        switch (q.state) {
        case kShown:
            q.state = kGoingOut;
            if (widget) widget->AnimateSlot(q.slot);
            break;
        case kGone: {
            // Off the queue before the slot rewinds: its first frame's label comes back at once.
            const int slot = q.slot;
            queue.erase(queue.begin() + std::ptrdiff_t(i));
            if (widget) widget->StopSlot(slot);
            continue;
        }
        case kWaiting:
            // With two or more waiting, one comes in per pass and the others stay for a later one.
            if (waiting < 2 || !started) {
                q.state = kComingIn;
                if (widget) widget->ShowIcon(q.slot, q.icon);
                started = true;
            }
            break;
        default:
            break;
        }
        ++i;
    }
}

void PaceNoteController::OnLabel(const char* label)
{
    if (hidden || !label) return;
    int n = 0;
    for (int k = 1; k <= kStripSlots && !n; ++k) {
        char frame[16];
        std::snprintf(frame, sizeof frame, "FRM_%i", k);
        if (Contains(label, frame)) n = k;
    }
    if (!n) return;
    // Frame names count from 1 and slots from 0: FRM_2_2 says that slot 1 has come in, FRM_2_3
    // that it has gone out, and FRM_2_1 that it is back at its first frame.
    char in[16], back[16], out[16];
    std::snprintf(in, sizeof in, "FRM_%i_2", n);
    std::snprintf(back, sizeof back, "FRM_%i_1", n);
    std::snprintf(out, sizeof out, "FRM_%i_3", n);
    for (size_t i = 0; i < queue.size() && i < size_t(kStripSlots); ++i) {
        Queued& q = queue[i];
        if (q.slot != n - 1) continue;
        if (SameText(label, in)) {
            if (waitingForPhases) inSeen = true;
            if (q.state == kComingIn) q.state = kShown;
        } else if (SameText(label, back)) {
            if (q.state == kGoingOut || q.state == kGone) {
                q.state = kWaiting;
                queue.erase(queue.begin() + std::ptrdiff_t(i));
            }
        } else if (SameText(label, out)) {
            if (waitingForPhases) outSeen = true;
            if (q.state == kGoingOut) q.state = kGone;
        }
        break;
    }
    if (!(waitingForPhases && inSeen && outSeen)) return;
    // Cleared before Process, whose StopSlot can bring a label back into this method at once; with
    // the flags still set, that inner call would start the marked pass again.
    inSeen = outSeen = waitingForPhases = false;
    Process(true);
    // An unmarked icon that the car has already passed, with a state no later than kShown, starts
    // a new wait, so the next pair of phases moves the strip on without Update having to reach
    // another icon.
    const float d = StageDistance();
    for (const Queued& q : queue)
        if (!q.mark && q.state <= kShown && float(q.distance) < d) {
            Mark();
            break;
        }
}
