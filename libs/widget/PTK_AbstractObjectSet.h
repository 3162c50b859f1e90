// A widget holding slices of cells (plain widgets, labels, bitmaps with their texture ids,
// nested sets) bound inside its own movie object; a list model fills them item by item.
// The slices stay their owner's.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

class PTK_ListModel;
class PTK_CellListener;

namespace Widgets {
class Label;
class Bitmap;
} // namespace Widgets

class PTK_AbstractObjectSet : public Widgets::Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = Widgets::kAbstractObjectSetTypeDescriptor;
    // The name the cells take until they are named: it binds to nothing.
    static constexpr const char* kUnusedName = "UNUSED_INTERFACE";

    PTK_AbstractObjectSet();
    explicit PTK_AbstractObjectSet(const char* name);
    ~PTK_AbstractObjectSet() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Stores the slices (one of count 0 is not kept); every cell is hidden and takes the
    // unused name, every nested set entry is cleared.
    void Setup(bool highlightable, Widgets::Widget* widgets, uint32_t widgetCount, Widgets::Label* labels,
               uint32_t labelCount, Widgets::Bitmap* bitmaps, ZUN::CObjectId* textureIds, uint32_t bitmapCount,
               PTK_AbstractObjectSet** subSets, uint32_t subSetCount);
    // A column past the slice changes nothing.
    void SetWidgetName(uint32_t column, const char* name);
    void SetItemName(uint32_t column, const char* name);
    void SetImageName(uint32_t column, const char* name);
    // Kept (and hidden) only while the entry is empty; returns the column.
    int32_t SetCustomItem(uint32_t column, PTK_AbstractObjectSet* set);

    // Every cell from the item: plain widgets shown as the model says, labels with the
    // item's text of their column (hidden without one), bitmaps with its picture (hidden
    // without one), nested sets filled from the item's sub-model (hidden without one).
    virtual void Fill(int32_t item, PTK_ListModel* model, PTK_CellListener* listener);
    void FillWidget(int32_t item, uint32_t column, PTK_ListModel* model, PTK_CellListener* listener);
    void FillLabel(int32_t item, uint32_t column, PTK_ListModel* model, PTK_CellListener* listener);
    void FillImage(int32_t item, uint32_t column, PTK_ListModel* model, PTK_CellListener* listener);
    void FillCustom(int32_t item, uint32_t column, PTK_ListModel* model, PTK_CellListener* listener);
    // Whether its movie object is a navigation target; applied at once when highlightable
    // and bound.
    void SetNavigable(bool navigable);
    bool IsNavigable() const { return m_bNavigable; }

    // Labels, plain widgets, bitmaps, then the nested sets up to the first empty entry; the
    // first that binds the object ends the search.
    bool TryAttachObject(CXR_ZPlacedObj* object);
    bool OnOffer(CXR_ZPlacedObj* object) override { return TryAttachObject(object); }

    bool IsHighlightable() const { return m_bHighlightable; }
    uint32_t GetLabelCount() const { return m_uiLabelCount; }
    uint32_t GetWidgetCount() const { return m_uiWidgetCount; }
    uint32_t GetBitmapCount() const { return m_uiBitmapCount; }
    uint32_t GetSubSetCount() const { return m_uiSubSetCount; }
    Widgets::Label* GetLabel(uint32_t column) const;
    Widgets::Widget* GetWidget(uint32_t column) const;
    Widgets::Bitmap* GetBitmap(uint32_t column) const;
    PTK_AbstractObjectSet* GetSubSet(uint32_t column) const;

private:
    Widgets::Widget* m_pWidgets = nullptr;
    Widgets::Label* m_pLabels = nullptr;
    Widgets::Bitmap* m_pBitmaps = nullptr;
    ZUN::CObjectId* m_pTextureIds = nullptr;
    PTK_AbstractObjectSet** m_ppSubSets = nullptr;
    uint32_t m_uiWidgetCount = 0;
    uint32_t m_uiLabelCount = 0;
    uint32_t m_uiBitmapCount = 0;
    uint32_t m_uiSubSetCount = 0;
    bool m_bNavigable = false;
    bool m_bHighlightable = false;
};
