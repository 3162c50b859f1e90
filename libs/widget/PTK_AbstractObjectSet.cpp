// Object sets: slices of cells named, filled and bound inside the set's object.
#include "libs/widget/PTK_AbstractObjectSet.h"

#include "libs/plixplayer/NavigationObj.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_CellListener.h"
#include "libs/widget/PTK_ListModel.h"

namespace {
// Binds movie objects to borrowed arrays of cells and fills those cells from a list model. Setup
// comes first and resets every cell, then the cells are named and nested sets added, then
// TryAttachObject hands each object to the cells in turn, and Fill writes one item into them. A
// cell may take an object itself or, failing that, have it offered on, which is how nested sets
// get theirs. The counts kept by Setup guard all access to the arrays.
bool Bind(Widgets::Widget& cell, CXR_ZPlacedObj* object) { return cell.Attach(object) || cell.Offer(object); }
} // namespace

PTK_AbstractObjectSet::PTK_AbstractObjectSet() : Widget() {}

PTK_AbstractObjectSet::PTK_AbstractObjectSet(const char* name) : Widget(name) {}

PTK_AbstractObjectSet::~PTK_AbstractObjectSet() = default;

void PTK_AbstractObjectSet::Setup(bool highlightable, Widgets::Widget* widgets, uint32_t widgetCount,
                                  Widgets::Label* labels, uint32_t labelCount, Widgets::Bitmap* bitmaps,
                                  ZUN::CObjectId* textureIds, uint32_t bitmapCount, PTK_AbstractObjectSet** subSets,
                                  uint32_t subSetCount)
{
    m_bHighlightable = highlightable;
    // A null array forces its count to 0, so later code checks only the count: null labels with a
    // count of 4 make GetLabel(0) return null. A pointer means something only while its count is
    // above 0.
    m_uiWidgetCount = widgets ? widgetCount : 0;
    m_uiLabelCount = labels ? labelCount : 0;
    m_uiBitmapCount = bitmaps ? bitmapCount : 0;
    m_uiSubSetCount = subSets ? subSetCount : 0;
    if (m_uiWidgetCount) m_pWidgets = widgets;
    if (m_uiLabelCount) m_pLabels = labels;
    if (m_uiBitmapCount) {
        m_pBitmaps = bitmaps;
        // The ids may be null, and FillImage then works without them. When given, there must be
        // one for each bitmap, since both arrays are indexed by the same column.
        m_pTextureIds = textureIds;
    }
    if (m_uiSubSetCount) m_ppSubSets = subSets;
    // Names given before this point are lost, so cells are named after Setup.
    for (uint32_t i = 0; i < m_uiWidgetCount; ++i) {
        m_pWidgets[i].SetVisible(false);
        m_pWidgets[i].SetName(kUnusedName);
    }
    for (uint32_t i = 0; i < m_uiLabelCount; ++i) {
        m_pLabels[i].SetVisible(false);
        m_pLabels[i].SetName(kUnusedName);
    }
    for (uint32_t i = 0; i < m_uiBitmapCount; ++i) {
        m_pBitmaps[i].SetVisible(false);
        m_pBitmaps[i].SetName(kUnusedName);
    }
    // This clears the caller's own array, so nested sets have to be added through SetCustomItem
    // afterwards.
    for (uint32_t i = 0; i < m_uiSubSetCount; ++i) m_ppSubSets[i] = nullptr;
}

Widgets::Label* PTK_AbstractObjectSet::GetLabel(uint32_t column) const
{
    // The column is unsigned, so a negative number passed in turns into a huge one and fails the
    // same test.
    return column < m_uiLabelCount ? &m_pLabels[column] : nullptr;
}

Widgets::Widget* PTK_AbstractObjectSet::GetWidget(uint32_t column) const
{
    return column < m_uiWidgetCount ? &m_pWidgets[column] : nullptr;
}

Widgets::Bitmap* PTK_AbstractObjectSet::GetBitmap(uint32_t column) const
{
    return column < m_uiBitmapCount ? &m_pBitmaps[column] : nullptr;
}

PTK_AbstractObjectSet* PTK_AbstractObjectSet::GetSubSet(uint32_t column) const
{
    return column < m_uiSubSetCount ? m_ppSubSets[column] : nullptr;
}

void PTK_AbstractObjectSet::SetWidgetName(uint32_t column, const char* name)
{
    if (Widgets::Widget* w = GetWidget(column)) w->SetName(name);
}

void PTK_AbstractObjectSet::SetItemName(uint32_t column, const char* name)
{
    if (Widgets::Label* l = GetLabel(column)) l->SetName(name);
}

void PTK_AbstractObjectSet::SetImageName(uint32_t column, const char* name)
{
    if (Widgets::Bitmap* b = GetBitmap(column)) b->SetName(name);
}

int32_t PTK_AbstractObjectSet::SetCustomItem(uint32_t column, PTK_AbstractObjectSet* set)
{
    // The first set given to a column stays: a second one for column 0 is neither stored nor
    // hidden, and 0 is returned both times.
    if (column < m_uiSubSetCount && !m_ppSubSets[column] && set) {
        m_ppSubSets[column] = set;
        set->SetVisible(false);
    }
    return int32_t(column);
}

void PTK_AbstractObjectSet::FillLabel(int32_t item, uint32_t column, PTK_ListModel* model,
                                      PTK_CellListener* listener)
{
    Widgets::Label* label = GetLabel(column);
    if (!label || !model) return;
    TextLib::TextEntry text;
    // Without a text the label is only hidden; it keeps its old text and the listener is not told.
    if (!model->GetText(item, column, &text)) {
        label->SetVisible(false);
        return;
    }
    label->SetText(text);
    label->SetVisible(true);
    // The listener comes last, so what it changes on the label overrides the text and visibility
    // set above.
    if (listener) listener->OnLabelFilled(item, column, label);
}

void PTK_AbstractObjectSet::FillWidget(int32_t item, uint32_t column, PTK_ListModel* model,
                                       PTK_CellListener* listener)
{
    Widgets::Widget* widget = GetWidget(column);
    // Plain widgets are not reported to the listener.
    if (widget && model) widget->SetVisible(model->IsWidgetVisible(item, column));
}

void PTK_AbstractObjectSet::FillImage(int32_t item, uint32_t column, PTK_ListModel* model,
                                      PTK_CellListener* listener)
{
    Widgets::Bitmap* bitmap = GetBitmap(column);
    if (!bitmap || !model) return;
    if (!m_pTextureIds) {
        // A set given bitmaps without ids shows the picture as the bitmap's own texture.
        ZUN::CObjectId id;
        const bool shown = model->GetImage(item, column, &id);
        bitmap->SetVisible(shown);
        if (shown) bitmap->SetTexture(id);
        if (shown && listener) listener->OnBitmapFilled(item, column, bitmap);
        return;
    }
    // The model writes the id straight into the owner's array, where it outlasts this call. Unlike
    // the branch above, the bitmap gets its texture list even when it is hidden.
    ZUN::CObjectId& id = m_pTextureIds[column];
    const bool shown = model->GetImage(item, column, &id);
    bitmap->SetVisible(shown);
    bitmap->SetTextureList(&id, 1, 0);
    if (shown && listener) listener->OnBitmapFilled(item, column, bitmap);
}

void PTK_AbstractObjectSet::FillCustom(int32_t item, uint32_t column, PTK_ListModel* model,
                                       PTK_CellListener* listener)
{
    PTK_AbstractObjectSet* set = GetSubSet(column);
    if (!set || !model) return;
    PTK_ListModel* sub = model->GetSubModel(item, column);
    set->SetVisible(sub != nullptr);
    // The nested set is filled with the same item index, so the sub-model must accept the outer
    // list's numbering. The outer listener is not passed down and hears nothing of the nested
    // cells.
    if (sub) set->Fill(item, sub, nullptr);
}

void PTK_AbstractObjectSet::Fill(int32_t item, PTK_ListModel* model, PTK_CellListener* listener)
{
    // Columns count from 0 separately for each kind of cell, so the model can be asked for a
    // widget, a text, a picture and a sub-model all at column 0 of one item.
    for (uint32_t c = 0; c < m_uiWidgetCount; ++c) FillWidget(item, c, model, listener);
    for (uint32_t c = 0; c < m_uiLabelCount; ++c) FillLabel(item, c, model, listener);
    for (uint32_t c = 0; c < m_uiBitmapCount; ++c) FillImage(item, c, model, listener);
    for (uint32_t c = 0; c < m_uiSubSetCount; ++c) FillCustom(item, c, model, listener);
}

void PTK_AbstractObjectSet::SetNavigable(bool navigable)
{
    // The value is stored even when it cannot be applied, so IsNavigable gives the last request,
    // not the state of the movie object.
    m_bNavigable = navigable;
    if (!m_bHighlightable) return;
    if (auto* object = dynamic_cast<CXR_ZNavigationObj*>(GetObject())) object->SetNavigable(navigable);
}

bool PTK_AbstractObjectSet::TryAttachObject(CXR_ZPlacedObj* object)
{
    for (uint32_t i = 0; i < m_uiLabelCount; ++i)
        if (Bind(m_pLabels[i], object)) return true;
    for (uint32_t i = 0; i < m_uiWidgetCount; ++i)
        if (Bind(m_pWidgets[i], object)) return true;
    for (uint32_t i = 0; i < m_uiBitmapCount; ++i)
        if (Bind(m_pBitmaps[i], object)) return true;
    // The search stops at the first empty entry, so nested sets must fill the columns from 0
    // without a gap: with 0 and 2 filled and 1 empty, the set in column 2 gets no object from
    // here.
    for (uint32_t i = 0; i < m_uiSubSetCount && m_ppSubSets[i]; ++i)
        if (Bind(*m_ppSubSets[i], object)) return true;
    return false;
}
