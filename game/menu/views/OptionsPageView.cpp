/*
 * Connects a table of option switches with one controller record: a user's change goes out as an
 * event, and incoming data sets the switches. OnShow must run first, since it finds the switches.
 */
#include "game/menu/views/OptionsPageView.h"

#include "game/menu/views/RegistryPathReader.h"

OptionsPageView::OptionsPageView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent, const char* path,
                                 const FrontEnd::OptionSwitchRow* rows, size_t count)
    : View(movie, name, parent), m_szPath(path), m_pRows(rows), m_uiRowCount(count)
{
}

OptionsPageView::~OptionsPageView()
{
    // The switches hold this page as their observer, so it is withdrawn before the page is gone.
    m_switches.Detach(this);
}

void OptionsPageView::OnShow()
{
    View::OnShow();
    m_switches.Attach(*this, this, m_pRows, m_uiRowCount);
}

void OptionsPageView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    const char* name = nullptr;
    ZUN::GVariant value;
    // For a source or event that is not a row's, the name stays null and nothing is sent.
    if (m_switches.EventFor(source, event, argument, name, value)) SendEventToController(name, value);
}

void OptionsPageView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    FrontEnd::RegistryPathReader read(context);
    const void* record = read.ResolveRegistryPathText(m_szPath);
    m_switches.Show(record);
    ShowRecord(record);
    View::ReceiveData(context);
}
