// The base of the online pages: a page view that listens to the online manager while it is
// shown (from its show to its detach), so that the online pages hear of the manager's
// state changes, and that holds the answer of the one dialog the page itself asks.
#pragma once
#include <cstdint>

#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

inline constexpr ZUN::TypeDescriptor kOL_BaseViewTypeDescriptor{"OL_BaseView", &Widgets::View::kType};

class OL_BaseView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_BaseViewTypeDescriptor;

    OL_BaseView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_BaseView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    void OnDetach() override;
    bool IsListeningToManager() const { return m_pHeardManager != nullptr; }

    // Where the page's dialogs go (none: the program's dispatcher at each call).
    void SetDialogDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }
    // The page's answer holder: "CLOSED_RESPONSE" with the number 0 until the page asks.
    AsyncMessageResponse& GetPageResponse() { return m_oPageResponse; }
    const AsyncMessageResponse& GetPageResponse() const { return m_oPageResponse; }
    // Asks one question of the page's own with the page's answer holder. One holder keeps one
    // answer: a dialog of the page still open is closed first, and its answer never comes.
    // Answers the request id (IMessageDispatcher::kNoRequest when there is no dispatcher).
    uint64_t PostPageDialog(const ZUN::CObjectId& dialog, const IMessageDispatcher::IExpectedResponses* expected,
                            const IMessageDispatcher::IMessageParams* params);
    // Closes the page's dialog while it waits for an answer; the holder hears nothing more.
    void ClosePageDialog();
    bool IsPageDialogOpen() const;
    uint64_t GetPageDialogRequest() const { return m_uiPageDialog; }

private:
    void StopListening();
    IMessageDispatcher* Dispatcher() const;

    IObject* m_pHeardManager = nullptr;
    IMessageDispatcher* m_pDispatcher = nullptr;
    uint64_t m_uiPageDialog = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_oPageResponse;
};
