// One dialog an online page owns beyond a single frame (a player's drop-down menu, the voting
// count-down): the request of the dialog posted, the holder of its answer and what it was
// opened for (a player's id). It is open while its answer is still awaited; going, it takes
// its dialog off the screen.
#pragma once
#include <cstdint>

#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/plixplayer/Plugin.h"

class PageDialogHelper : public CXR_ZPlugin {
public:
    // `dispatcher`: where its dialog went (none: the program's dispatcher when closing).
    explicit PageDialogHelper(IMessageDispatcher* dispatcher = nullptr) : m_pDispatcher(dispatcher) {}
    // An open dialog is closed at once; a closed one is left alone.
    ~PageDialogHelper() override;

    void SetDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }
    // Open while the dialog's answer is "WAITING_RESPONSE".
    bool IsOpen() const;
    void SetRequestId(uint64_t request) { m_uiRequest = request; }
    uint64_t GetRequestId() const { return m_uiRequest; }
    AsyncMessageResponse& GetResponseHolder() { return m_oResponse; }
    const AsyncMessageResponse& GetResponseHolder() const { return m_oResponse; }
    void SetContextValue(uint64_t value) { m_uiContext = value; }
    // Zero once closed.
    uint64_t GetContextValue() const { return m_uiContext; }
    // The dialog leaves the screen: with `tellHolder` after its exit, the holder hearing it
    // close; else at once, the holder reading closed and hearing nothing more. The context
    // value is forgotten.
    void Close(bool tellHolder);

private:
    IMessageDispatcher* Dispatcher() const;

    IMessageDispatcher* m_pDispatcher;
    uint64_t m_uiContext = 0;
    uint64_t m_uiRequest = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_oResponse;
};
