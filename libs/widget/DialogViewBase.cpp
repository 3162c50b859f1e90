/*
 * Carries a dialog from its description to the report of its answer. Show stores the description
 * and the asker, Close records the first answer, and Finish requests the exit, which Update
 * retries until the minimum display time has passed. OnDetach marks the view closed and then
 * informs the listeners. The response id and value are read and written under one mutex.
 */
#include "libs/widget/DialogViewBase.h"

#include <cstdlib>

#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "platform/engine/String.h"
#include "platform/engine/Threads.h"

namespace Widgets {

const std::u16string* FindDialogParam(const DialogTextParams& params, std::u16string_view name)
{
    for (const DialogTextParam& p : params)
        if (p.name == name) return &p.value;
    return nullptr;
}

DialogViewBase::DialogViewBase(CXR_ZFlashFile* movie) : CXR_ZPluginView(movie) {}

void DialogViewBase::OnDetach()
{
    CXR_ZPluginView::OnDetach();
    // Marked before the listeners are called, so one that asks IsClosed from its callback already
    // gets true.
    MarkClosed();
    NotifyListeners();
}

int32_t DialogViewBase::OnFrameLabel(const char* label)
{
    // Compared by prefix and without regard to case, so longer labels that begin this way match
    // too; a further match starts the timer afresh.
    if (label && PlixName::StartsWithNoCase(label, "FRM_NAV_EN")) StartTimer();
    return CXR_ZPluginView::OnFrameLabel(label);
}

void DialogViewBase::Update(float dt)
{
    CXR_ZPluginView::Update(dt);
    if (m_bExitRequested && IsMinimumTimeElapsed()) PlayExit();
}

void DialogViewBase::Show(const DialogInfo& info, const DialogTextParams& params, IDialogResponseListener* listener,
                          int32_t option)
{
    m_oInfo = info;
    m_aParams = params;
    m_pResponseListener = listener;
    m_pCloseListener = nullptr;
    OnShow(params, option);
}

void DialogViewBase::SetResponse(const ZUN::CObjectId& id, const ZUN::GVariant& value)
{
    std::lock_guard<std::mutex> guard(m_oResponseLock);
    m_oResponseId = id;
    m_oResponseValue = value;
}

ZUN::CObjectId DialogViewBase::GetResponseId() const
{
    std::lock_guard<std::mutex> guard(m_oResponseLock);
    return m_oResponseId;
}

ZUN::GVariant DialogViewBase::GetResponseValue() const
{
    std::lock_guard<std::mutex> guard(m_oResponseLock);
    return m_oResponseValue;
}

void DialogViewBase::Close(const ZUN::CObjectId* id, const ZUN::GVariant* value)
{
    // Finish sets this flag as well, so an answer that comes after a plain Finish is dropped too.
    if (m_bResponded) return;
    // Without an id the response stays kNoResponse, which NotifyListeners reports as
    // kClosedResponse.
    if (id) SetResponse(*id, value ? *value : ZUN::GVariant());
    Finish(nullptr);
}

void DialogViewBase::Finish(IDialogResponseListener* closeListener)
{
    // A later call replaces the listener, so the last one given is the one told.
    m_pCloseListener = closeListener;
    m_bExitRequested = true;
    m_bResponded = true;
    if (IsMinimumTimeElapsed()) PlayExit();
}

void DialogViewBase::PlayExit()
{
    StartExit();
    // Cleared so that Update does not start the exit again at its next call.
    m_bExitRequested = false;
}

void DialogViewBase::NotifyListeners()
{
    if (m_bNotified) return;
    // Set before the calls, so a listener that leads back here does not start a second round.
    m_bNotified = true;
    if (IDialogResponseListener* listener = m_pResponseListener) {
        const ZUN::CObjectId id = GetResponseId();
        if (id.IsEqual(kNoResponse)) listener->SetResponse(kClosedResponse, ZUN::GVariant());
        else listener->SetResponse(id, GetResponseValue());
    }
    if (m_pCloseListener) m_pCloseListener->SetResponse(kClosedResponse, ZUN::GVariant());
}

void DialogViewBase::StartTimer()
{
    m_bTimerStarted = true;
    ZUN::QueryPerformanceFrequency(&m_iTimerFrequency);
    ZUN::QueryPerformanceCounter(&m_iTimerStart);
}

uint64_t DialogViewBase::GetElapsedMilliseconds() const
{
    if (!m_bTimerStarted || m_iTimerFrequency <= 0) return 0;
    int64_t now = 0;
    ZUN::QueryPerformanceCounter(&now);
    const double seconds = double(now - m_iTimerStart) / double(m_iTimerFrequency);
    if (!(seconds > 0.0)) return 0;
    // Cut to whole microseconds, then to milliseconds: 1.2345678 seconds give 1234567 and then
    // 1234.
    return uint64_t(seconds * 1000000.0) / 1000;
}

bool DialogViewBase::IsMinimumTimeElapsed()
{
    const uint64_t elapsed = GetElapsedMilliseconds();
    // Worked out at the first call and then kept. The first timing point whose delta time lies
    // above the elapsed time decides, so the order of the points matters. With 800 ms elapsed and
    // points of delta 500, minimum 3000 and delta 2000, minimum 1000, the second is taken and the
    // result is 1000; with no such point it is 0.
    if (m_uiMinDisplayTime == kTimeNotComputed) {
        m_uiMinDisplayTime = 0;
        for (const DialogInfo::TimingPoint& p : m_oInfo.m_aTimingPoints)
            if (p.m_uiDeltaTime > elapsed) {
                m_uiMinDisplayTime = p.m_uiMinDisplayTime;
                break;
            }
    }
    // An exit requested before the timer runs stays pending, whatever the minimum is.
    if (!m_bTimerStarted) return false;
    return elapsed > m_uiMinDisplayTime;
}

namespace {
// A stream read of a wide text: blanks skipped, then a number; false when none.
bool ReadNumber(const std::u16string& text, double& out)
{
    const std::string narrow = ZUN::Utf16ToUtf8(text);
    const char* begin = narrow.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // The self-comparison fails for NaN alone; in both failing cases `out` keeps the caller's
    // value.
    if (end == begin || !(v == v)) return false;
    out = v;
    return true;
}
} // namespace

bool DialogViewBase::ApplyLayoutParams(const DialogTextParams& params)
{
    static const char16_t* const kNames[6] = {u"ALIGNMENT_H",     u"ALIGNMENT_V",     u"ABS_POS_X_START",
                                              u"ABS_POS_X_END",   u"ABS_POS_Y_START", u"ABS_POS_Y_END"};
    double v[6];
    // A missing parameter ends the call before anything has moved, whereas one that is present but
    // holds no number counts as 0.
    for (int i = 0; i < 6; ++i) {
        const std::u16string* text = FindDialogParam(params, kNames[i]);
        if (!text) return false;
        v[i] = 0.0;
        ReadNumber(*text, v[i]);
    }
    // Alignment 0 takes the start, 1 the end and 2 the middle, so a start of 100 and an end of 500
    // give 100, 500 or 300; other values give 0. The fraction of an alignment is cut off by the
    // cast at the call.
    auto place = [](int64_t alignment, double start, double end) {
        switch (alignment) {
        case 0: return float(start);
        case 1: return float(end);
        case 2: return float(start + (end - start) * 0.5);
        default: return 0.0f;
        }
    };
    const float x = place(int64_t(v[0]), v[2], v[3]);
    const float y = place(int64_t(v[1]), v[4], v[5]);
    SetStageOrigin(x, y);
    return true;
}

} // namespace Widgets
