/*
 * Connects the movie, the data view and the controller around CareerPrizesTable. Changed values go
 * through ReadValues into the table object, which calls back through the Host methods to play
 * labels or press arrows on the real widgets. Labels reached by the movie come in through
 * OnFrameLabel, go to the table object first and then, for four of them, to the controller, whose
 * next commit may start the cycle again.
 */
#include "game/careerpages/CareerPrizesView.h"

#include <string_view>

#include "game/dataviews/CareerPrizesDataView.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Button.h"
#include "libs/widget/Widget.h"

CareerPrizesView::CareerPrizesView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : Widgets::View(movie, name, parent), m_table(*this)
{
    AddTextureLibrary(GetNavigationIconsLibraryName());
}

Widgets::View* CareerPrizesView::Create(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
{
    return MemNew<CareerPrizesView>(movie, name, parent);
}

int32_t CareerPrizesView::OnFrameLabel(const char* label)
{
    const int32_t result = Widgets::View::OnFrameLabel(label);
    m_table.OnFrameLabel(label);
    // The table's prize ends and its switch to the prize browsed to are the controller's.
    const std::string_view name(label ? label : "");
    for (const char* event : {"FRM_slow_end", "FRM_ffw_end", "FRM_last_end", "FRM_switch"})
        if (name == event) SendEventToController(event, Widgets::View::ValuelessVariant());
    return result;
}

void CareerPrizesView::NotifyObjectObservers(CXR_ZPlacedObj* object)
{
    Widgets::View::NotifyObjectObservers(object);
    if (!object) return;
    const char* name = object->GetInstanceName();
    // Set before the table object hears of it: OnObjectNotified retries the pending label through
    // PlayOnTable, which refuses while this is false.
    if (name && PlixName::EqualNoCase(name, "MOV_table")) m_bTablePlaced = true;
    m_table.OnObjectNotified(name);
}

bool CareerPrizesView::OnInputRelease(const SInputMessage& message)
{
    // Handled: the navigation skips it.
    if (m_table.OnInputRelease(message.code)) return false;
    return Widgets::View::OnInputRelease(message);
}

void CareerPrizesView::OnModelAttached(Widgets::DataView::IModel* model)
{
    // A model of another type gives null, and ReadValues then does nothing.
    m_pData = dynamic_cast<DataView::CareerPrizesDataView*>(model);
    ReadValues(true);
}

bool CareerPrizesView::OnModelChanged(Widgets::DataView::IModel* model)
{
    if (model && model == m_pData) ReadValues(false);
    return false;
}

void CareerPrizesView::ReadValues(bool always)
{
    if (!m_pData) return;
    // The order matters: Last and Quick have to be in place before OnTypeOfAnim picks a start
    // label. With Last and the kind changed together, the other order would play "FRM_slow_start"
    // or "FRM_ffw_start" for the last prize.
    if (always || m_pData->Last.IsChanged()) m_table.OnLast(m_pData->Last.Get());
    if (always || m_pData->Quick.IsChanged()) m_table.OnQuick(m_pData->Quick.Get());
    if (always || m_pData->TypeOfAnim.IsChanged()) m_table.OnTypeOfAnim();
}

bool CareerPrizesView::PlayOnTable(const char* label)
{
    // The table's label frames play on from themselves (the movie's own actions). Until the
    // movie has placed the table its timeline starts over at its first frame, losing a jump.
    if (!m_bTablePlaced) return false;
    Widgets::Widget* table = FindWidgetByPath("MOV_table");
    return table && table->PlayLabel(label);
}

bool CareerPrizesView::PressArrow(bool left)
{
    Widgets::Widget* arrow = FindWidgetByPath(left ? "BTN_prev" : "BTN_next");
    // The type test is what makes the static_cast below valid.
    if (!arrow || !arrow->GetTypeDescriptor()->IsA(Widgets::Button::kType)) return false;
    return static_cast<Widgets::Button*>(arrow)->Press(true);
}

void CareerPrizesView::SendArrow(bool left)
{
    SendEventToController(left ? "LEFT_PRESSED" : "RIGHT_PRESSED", Widgets::View::ValuelessVariant());
}
