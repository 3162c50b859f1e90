// The state that shows a page: its "View" names the page pair the pages' layer set opens.
// Until the pages on layers exist it keeps the id and moves through its phases as a saved
// state does, showing nothing; the legal screens and the polling views run on it.
#pragma once
#include "fsm/SavedState.h"
#include "libs/genericlib/ObjectId.h"

class ViewState : public SavedState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kViewStateTypeDescriptor;
    ViewState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Descriptor property "View".
    void SetView(const ZUN::CObjectId& view) { m_oView = view; }
    const ZUN::CObjectId& GetView() const { return m_oView; }

private:
    ZUN::CObjectId m_oView;
};
