// The view of a message dialog's movie: it takes the dialog's description, keeps the
// dialog on screen for its minimum time from "FRM_NAV_EN", takes the first answer only,
// plays the movie's exit once the minimum time has passed and, when the movie is gone,
// tells the asker the answer ("CLOSED_RESPONSE" when there was none) and a close listener
// "CLOSED_RESPONSE". The standard dialog and the input dialogs derive from it.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "libs/genericlib/DialogResponseListener.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/plixplayer/PluginView.h"
#include "libs/widget/DialogInfo.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "platform/engine/Variant.h"

namespace Widgets {

inline constexpr ZUN::CObjectId kClosedResponse{"CLOSED_RESPONSE"};
inline constexpr ZUN::CObjectId kNoResponse{"__NO__RESPONSE__"};

// One text parameter of a shown dialog: its name and the text that replaces its
// placeholder ("%%NAME%%").
struct DialogTextParam {
    std::u16string name;
    std::u16string value;
};
using DialogTextParams = std::vector<DialogTextParam>;
// The value of the parameter of that name, or null.
const std::u16string* FindDialogParam(const DialogTextParams& params, std::u16string_view name);

class DialogViewBase : public CXR_ZPluginView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kDialogViewBaseTypeDescriptor;
    static constexpr uint64_t kTimeNotComputed = ~uint64_t(0);

    explicit DialogViewBase(CXR_ZFlashFile* movie = nullptr);

    void OnDetach() override;
    int32_t OnFrameLabel(const char* label) override;
    void Update(float dt) override;
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }

    // Takes the description and the asker, then shows them (OnShow).
    void Show(const DialogInfo& info, const DialogTextParams& params, IDialogResponseListener* listener,
              int32_t option);
    // Once only: takes the answer given (none: the answer stays unset), then Finish.
    void Close(const ZUN::CObjectId* id, const ZUN::GVariant* value);
    // Asks for the exit (played as soon as the minimum time has passed); the close listener
    // hears "CLOSED_RESPONSE" when the movie is gone.
    void Finish(IDialogResponseListener* closeListener);
    // Sends the movie to "FRM_NAV_EXIT".
    void PlayExit();
    // Once the movie is gone: each listener hears once.
    void NotifyListeners();
    bool IsMinimumTimeElapsed();
    // Milliseconds since "FRM_NAV_EN" (0 before).
    uint64_t GetElapsedMilliseconds() const;

    virtual void MarkClosed() { m_bClosed = true; }
    virtual void StartTimer();
    // Places the dialog from "ALIGNMENT_H/V" and "ABS_POS_X/Y_START/END"; with any of the
    // six missing the movie's own place stays. True when it moved.
    virtual bool ApplyLayoutParams(const DialogTextParams& params);

    void DetachResponseListener() { m_pResponseListener = nullptr; }
    bool IsClosed() const { return m_bClosed; }
    bool HasResponded() const { return m_bResponded; }
    bool IsExitRequested() const { return m_bExitRequested; }
    ZUN::CObjectId GetResponseId() const;
    ZUN::GVariant GetResponseValue() const;
    const DialogInfo& GetInfo() const { return m_oInfo; }
    const DialogTextParams& GetParams() const { return m_aParams; }
    int32_t GetSelectedChoice() const { return m_iSelectedChoice; }
    uint64_t GetMinimumDisplayTime() const { return m_uiMinDisplayTime; }

protected:
    // Fills the movie from the description and the parameters.
    virtual void OnShow(const DialogTextParams& params, int32_t option) {}
    void SetResponse(const ZUN::CObjectId& id, const ZUN::GVariant& value);

    int32_t m_iSelectedChoice = -1;

private:
    bool m_bClosed = false;
    DialogInfo m_oInfo;
    DialogTextParams m_aParams;
    IDialogResponseListener* m_pResponseListener = nullptr;
    IDialogResponseListener* m_pCloseListener = nullptr;
    uint64_t m_uiMinDisplayTime = kTimeNotComputed;
    bool m_bExitRequested = false;
    bool m_bResponded = false;
    bool m_bNotified = false;
    mutable std::mutex m_oResponseLock;
    ZUN::CObjectId m_oResponseId = kNoResponse;
    ZUN::GVariant m_oResponseValue;
    bool m_bTimerStarted = false;
    int64_t m_iTimerFrequency = 0;
    int64_t m_iTimerStart = 0;
};

} // namespace Widgets
