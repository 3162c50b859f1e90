/*
 * Matches time-stamped button events against an ordered list of steps, with one step index that
 * moves forward per matched event. Feed copies the caller's events into a work list shared by all
 * sequences and uses them up one by one; a wrong or late event ends in Fail, the last step in
 * OnCompleted. Either end leaves the index at or past the step count, so Feed and CheckTimeout do
 * nothing more until Reset.
 */
#include "game/input/Automa.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

namespace Input {

namespace {

// One work list for every sequence: they are fed one after another on the main thread.
ZUN::CGrowableArray<AutomaInputEvent>& WorkList()
{
    static ZUN::CGrowableArray<AutomaInputEvent> s_list;
    return s_list;
}

} // namespace

inline const ZUN::Metadata::XmlEnum* GetXmlEnum(Automa::InputEvent::Type)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"Down", 0}, {"Up", 1}, {"DownUp", 2}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

ZUN_METADATA_DEFINE(Automa::InputEvent, "AutomaInputEvent")
{
    c.StructId(ZUN::Hash64("AutomaInputEvent"));
    c.Member("CommandName", &Automa::InputEvent::CommandName);
    c.Member("Type", &Automa::InputEvent::eType, *GetXmlEnum(Automa::InputEvent::Down));
    c.Member("MaxDelay", &Automa::InputEvent::MaxDelay);
}

ZUN_METADATA_DEFINE(Automa, "Automa")
{
    c.StructIdProperty("ClassID").StructId(ZUN::Hash64("Automa"));
    c.Getter("ClassID", &Automa::GetClassIdValue);
    c.Member("Name", &Automa::Name);
    c.Member("InputEvents", &Automa::InputEvents);
}

const uint64_t* Automa::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("Automa");
    return &s_id;
}

Automa::Automa() { WorkList().Reserve(WorkList().Count() + 8); }

void Automa::Reset()
{
    m_uiCurrentStep = 0;
    // This 0 is never compared: both delay checks skip step 0, and matching step 0 overwrites it.
    m_fLastEventTime = 0.0f;
    m_bFailed = false;
}

void Automa::Fail()
{
    // State is set before OnFailed runs, so an override already sees IsFailed and may call Reset
    // without having it undone.
    m_uiCurrentStep = kFailedStep;
    m_bFailed = true;
    OnFailed();
}

void Automa::CheckTimeout(float now)
{
    if (InputEvents.Empty() || IsFinished()) return;
    // The first step may wait forever. After that the limit itself still passes: with the last
    // event at 2.0 and MaxDelay 0.5, a clock of 2.5 waits on and 2.75 fails.
    if (m_uiCurrentStep != 0 && now - m_fLastEventTime > InputEvents[m_uiCurrentStep].MaxDelay) Fail();
}

void Automa::Feed(const ZUN::CGrowableArray<AutomaInputEvent>& events)
{
    if (InputEvents.Empty() || IsFinished()) return;
    ZUN::CGrowableArray<AutomaInputEvent>& work = WorkList();
    work.Clear();
    // Matched events are removed below, so this works on a copy; the caller hands the same list to
    // other sequences.
    for (const AutomaInputEvent& e : events) work.PushBack(e);
    while (!work.Empty()) {
        const InputEvent& step = InputEvents[m_uiCurrentStep];
        size_t found = work.Count();
        // The whole list is searched, so order inside one frame does not matter: steps A, B are
        // both met by a frame holding B, A.
        for (size_t i = 0; i < work.Count(); ++i) {
            if (work[i].m_oActionId == step.CommandName && work[i].m_iType == int32_t(step.eType)) {
                found = i;
                break;
            }
        }
        // Any event of the frame that is not the awaited one breaks the sequence.
        if (found == work.Count()) {
            work.Clear();
            Fail();
            return;
        }
        const float time = work[found].m_fTime;
        if (m_uiCurrentStep != 0 && time - m_fLastEventTime > step.MaxDelay) {
            work.Clear();
            Fail();
            return;
        }
        ++m_uiCurrentStep;
        m_fLastEventTime = time;
        if (m_uiCurrentStep == InputEvents.Count()) {
            // Events left over in the frame are dropped here and do not fail the finished
            // sequence.
            work.Clear();
            m_bFailed = false;
            OnCompleted();
            return;
        }
        work.RemoveAt(found);
    }
}

} // namespace Input
