// What each script action does.
#include "libs/plixplayer/Action.h"

#include <cstring>

#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/SoundMng.h"
#include "libs/plixplayer/ZBinParser.h"

namespace {

// Shows the frame a jump moved to within the same movie frame, leaving the timeline playing
// or stopped as it was before the jump.
void ShowAtOnce(CXR_ZFlashFile* movie, CXR_ZBookMark* target, bool wasStopped)
{
    CXR_ZBinParser* parser = movie->GetParser();
    if (target) {
        // Gives the clip one frame's worth of time: at a frame rate of 25 this is 0.04.
        target->SetTime(1.0f / movie->GetFrameRate());
        target->SetStopped(false);
        if (parser->Parse(target) == -1) parser->LoopToStart(target);
        // Put back last, so it overwrites whatever Parse or LoopToStart did to the flag while the
        // frame was shown.
        target->SetStopped(wasStopped);
    } else {
        movie->ClearTimeAccumulator();
        parser->SetStopped(false);
        movie->StepTimeline();
        parser->SetStopped(wasStopped);
    }
}

bool IsStopped(CXR_ZFlashFile* movie, CXR_ZBookMark* target)
{
    return target ? target->IsStopped() : movie->GetParser()->IsStopped();
}

uint32_t CurrentFrame(CXR_ZFlashFile* movie, CXR_ZBookMark* target)
{
    return target ? target->GetFrame() : movie->GetParser()->GetCurrentFrame();
}

// Shared by the frame, label, next and previous actions. The stopped state is read before
// GoToFrame, so a change the jump itself makes to the flag is not taken for the earlier state.
void Jump(CXR_ZFlashFile* movie, CXR_ZBookMark* target, uint32_t frame)
{
    const bool wasStopped = IsStopped(movie, target);
    movie->GetParser()->GoToFrame(frame, target);
    ShowAtOnce(movie, target, wasStopped);
}

} // namespace

CXR_ZAction* CXR_ZAction::Release(CXR_ZFlashFile* movie)
{
    // Read before the release, because the action belongs to the pool afterwards and must not be
    // touched.
    CXR_ZAction* next = m_pNext;
    movie->ReleaseAction(this);
    return next;
}

bool CXR_ZActionGoToFrame::DoAction(CXR_ZFlashFile* movie)
{
    movie->GetNavigationMng()->SaveFocusPath();
    Jump(movie, m_pTarget, m_uiFrame);
    movie->GetNavigationMng()->RestoreFocusPath();
    return true;
}

bool CXR_ZActionGoToLabel::SetLabel(const char* label)
{
    // The limit counts the terminator: 15 characters and the closing zero fill the 16 bytes, 16
    // characters are refused.
    if (!label || std::strlen(label) >= kLabelCapacity) return false;
    std::memcpy(m_szLabel, label, std::strlen(label) + 1);
    return true;
}

bool CXR_ZActionGoToLabel::DoAction(CXR_ZFlashFile* movie)
{
    const int frame = movie->GetParser()->FindFrameLabel(m_szLabel, m_pTarget);
    // An unknown label is no error, the script simply goes on. The test has to come before the
    // cast, which would turn -1 into 4294967295.
    if (frame < 0) return true;
    Jump(movie, m_pTarget, uint32_t(frame));
    return true;
}

bool CXR_ZActionNextFrame::DoAction(CXR_ZFlashFile* movie)
{
    const uint32_t current = CurrentFrame(movie, m_pTarget);
    uint32_t count = movie->GetFrameCount();
    if (m_pTarget) count = m_pTarget->GetDefinition() ? m_pTarget->GetDefinition()->frameCount : 0;
    // Frames count from 0: with 10 frames, frame 9 gives 10 >= 10 and stays put. A clip without a
    // definition has a count of 0 and never jumps; adding to current rather than subtracting from
    // count keeps that case from wrapping.
    if (current + 1 >= count) return true;
    Jump(movie, m_pTarget, current + 1);
    return true;
}

bool CXR_ZActionPrevFrame::DoAction(CXR_ZFlashFile* movie)
{
    const uint32_t current = CurrentFrame(movie, m_pTarget);
    // The frame number is unsigned, so going back from 0 would wrap to a huge one.
    if (current == 0) return true;
    Jump(movie, m_pTarget, current - 1);
    return true;
}

bool CXR_ZActionPlay::DoAction(CXR_ZFlashFile* movie)
{
    // A jump of the same timeline right behind decides its play state itself.
    if (m_pNext && m_pNext->GetJumpFlag() && m_pNext->GetTarget() == m_pTarget) return true;
    if (m_pTarget) m_pTarget->SetStopped(false);
    else movie->GetParser()->SetStopped(false);
    return true;
}

CXR_ZActionStop::CXR_ZActionStop(CXR_ZBookMark* target) : CXR_ZAction(target)
{
    // A clip whose time is still negative is stopped as soon as the action is created, before
    // DoAction runs.
    if (target && target->GetTime() < 0.0f) target->SetStopped(true);
}

bool CXR_ZActionStop::DoAction(CXR_ZFlashFile* movie)
{
    if (m_pTarget) m_pTarget->SetStopped(true);
    else movie->GetParser()->SetStopped(true);
    return true;
}

bool CXR_ZActionStopSounds::DoAction(CXR_ZFlashFile* movie)
{
    movie->GetSoundMng()->StopAll(false);
    return true;
}

bool CXR_ZActionPush::DoAction(CXR_ZFlashFile* movie) { return movie->PushValue(m_oValue); }

bool CXR_ZActionPop::DoAction(CXR_ZFlashFile* movie)
{
    CXR_ZActionValue v;
    return movie->PopValue(&v);
}

bool CXR_ZActionGetVariable::DoAction(CXR_ZFlashFile* movie)
{
    CXR_ZActionValue name;
    if (!movie->PopValue(&name)) return false;
    CXR_ZActionValue ref;
    ref.type = CXR_ZActionValue::kObject;
    // A name that is no string still pushes a reference, a null one, so one value is always
    // replaced by one.
    ref.object = name.type == CXR_ZActionValue::kString ? movie->GetDisplayList()->ResolveTarget(name.s) : nullptr;
    return movie->PushValue(ref);
}

bool CXR_ZActionGetMember::DoAction(CXR_ZFlashFile* movie)
{
    // Checked before anything is popped, so a refusal leaves the stack as it was and the two pops
    // need no test of their own.
    if (movie->GetStackCount() < 2) return false;
    CXR_ZActionValue member, object;
    movie->PopValue(&member);
    movie->PopValue(&object);
    CXR_ZActionValue ref;
    ref.type = CXR_ZActionValue::kObject;
    ref.object = nullptr;
    if (object.type == CXR_ZActionValue::kObject && object.object && member.type == CXR_ZActionValue::kString)
        ref.object = object.object->FindObjectByName(member.s);
    return movie->PushValue(ref);
}

bool CXR_ZActionCallMethod::DoAction(CXR_ZFlashFile* movie)
{
    // Four values are needed, from the top down: method name, object, argument count, argument.
    if (movie->GetStackCount() <= 3) return false;
    CXR_ZActionValue method, object, count, argument;
    movie->PopValue(&method);
    if (method.type == CXR_ZActionValue::kNull || method.type == CXR_ZActionValue::kUndefined) return false;
    movie->PopValue(&object);
    movie->PopValue(&count);
    // The type is tested first because s shares its storage with the numbers and is a pointer only
    // for a string.
    if (method.type != CXR_ZActionValue::kString || std::strcmp(method.s, "gotoAndPlay") != 0) return false;
    movie->PopValue(&argument);
    // Stays null, meaning the main timeline, when the object is not a placed one; the default
    // AsPlacedObject returns null.
    CXR_ZBookMark* target = nullptr;
    if (object.type == CXR_ZActionValue::kObject && object.object)
        if (CXR_ZPlacedObj* placed = object.object->AsPlacedObject()) target = placed->GetBookMark();
    if (argument.type == CXR_ZActionValue::kInteger) {
        CXR_ZActionGoToFrame* jump = movie->NewGoToFrameAction(target);
        if (!jump) return false;
        jump->SetFrame(uint16_t(argument.i));
        // The jump is only queued here, it does not run inside this call.
        movie->QueueAction(jump);
    } else if (argument.type == CXR_ZActionValue::kString) {
        CXR_ZActionGoToLabel* jump = movie->NewGoToLabelAction(target);
        if (!jump) return false;
        if (!jump->SetLabel(argument.s)) {
            // The action is not in the queue yet, so it has to be handed back here or nobody would
            // release it.
            movie->ReleaseAction(jump);
            return false;
        }
        movie->QueueAction(jump);
    } else {
        return false;
    }
    // Stands for the call's result, so a pop that follows the call finds a value to drop.
    CXR_ZActionValue undefined;
    undefined.type = CXR_ZActionValue::kUndefined;
    movie->PushValue(undefined);
    return true;
}

bool CXR_ZActionReference::DoAction(CXR_ZFlashFile* movie)
{
    if (!m_pTemplate) return false;
    // Set on each run, since several references may share one template and the last one run has
    // left its own target there.
    m_pTemplate->SetTarget(m_pTarget);
    return m_pTemplate->DoAction(movie);
}
