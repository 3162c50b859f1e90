// The frame of the options pages that show one record on switches (game, audio, display):
// on show the page observes its switches, a switch's change goes to the controller as the
// row's event, and page data read from the record's path sets the switches that differ.
#pragma once
#include <cstddef>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/OptionSwitches.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

class OptionsPageView : public Widgets::View, public IObject {
public:
    // `path` names the record in the page data ("Controller/Game"); the rows are static.
    OptionsPageView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent, const char* path,
                    const FrontEnd::OptionSwitchRow* rows, size_t count);
    ~OptionsPageView() override;

    void OnShow() override;
    // A switch's change becomes its row's event to the controller.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The record's values on the switches (a missing record leaves them), then its own
    // reading of the record, then the child views.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    const FrontEnd::OptionSwitches& GetSwitches() const { return m_switches; }

protected:
    // What a page shows of the record besides its switches; the record may be null.
    virtual void ShowRecord(const void* record) {}

private:
    const char* m_szPath;
    const FrontEnd::OptionSwitchRow* m_pRows;
    size_t m_uiRowCount;
    FrontEnd::OptionSwitches m_switches;
};
