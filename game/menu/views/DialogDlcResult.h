// The result of loading the downloadable-content packs: all loaded (their names, at most
// nine), all failed (how many), or both (the loaded names and how many failed), from the
// dialog's input package "DataPackage/DlcList".
#pragma once
#include "game/dataviews/OptionRecords.h"
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

namespace Widgets {
class Label;
}

class DialogDlcResult : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kDialogDlcResultType;
    static constexpr int32_t kShownNames = 9;
    enum class Panel { kNone, kSuccess, kFail, kBoth };

    DialogDlcResult(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Finds the three panels and their labels, gives the info labels their texts and hides
    // the both-panel's name labels.
    void OnShow() override;
    // The list of the input package, then the base.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // Shows the panel the list calls for. An empty list counts as all failed.
    void ShowList(const DataView::DLCLoadInfoList& list);
    Panel GetPanel() const { return m_ePanel; }

private:
    Widgets::Label* FindLabel(const char* path) const;
    Widgets::Widget* m_pSuccess = nullptr;
    Widgets::Widget* m_pFail = nullptr;
    Widgets::Widget* m_pBoth = nullptr;
    Widgets::Label* m_pSuccessInfo = nullptr;
    Widgets::Label* m_pFailInfo = nullptr;
    Widgets::Label* m_pBothSuccessInfo = nullptr;
    Widgets::Label* m_pBothFailInfo = nullptr;
    Widgets::Label* m_apSuccessNames[kShownNames] = {};
    Widgets::Label* m_apBothNames[kShownNames] = {};
    Panel m_ePanel = Panel::kNone;
};
