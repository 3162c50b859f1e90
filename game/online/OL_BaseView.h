// The base of the online pages: a page view that listens to the online manager while it is
// shown (from its show to its detach), so that the online pages hear of the manager's
// state changes.
#pragma once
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

private:
    void StopListening();

    IObject* m_pHeardManager = nullptr;
};
