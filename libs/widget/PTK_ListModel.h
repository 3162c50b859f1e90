// The data source behind tables, scrolling tables and switches: for an item and a column
// it answers the row's look, a label's text, a bitmap's texture and a nested model; it
// walks its items and tells its observers (tables, switches) when its items change.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/widget/ListIterationInterface.h"
#include "libs/widget/TextProvider.h"

namespace ZUN {
class CObjectId;
}

class PTK_ListModel : public IObject, public ListIterationInterface, public TextProvider {
public:
    // Sent with value 0 to the observers when the items changed; tables and switches refresh.
    static constexpr int32_t kListChangedEvent = 0xABCABC;
    // Sent with value 0 to the observers as the model goes: whoever holds it lets go.
    static constexpr int32_t kModelGoingEvent = 0xABCABD;

    ~PTK_ListModel() override { Notify(kModelGoingEvent, 0); }

    // The looks of a table row.
    enum RowState : int32_t {
        kRowNormal = 0,
        kRowDisabled = 1,
        kRowLocked = 4,
        kRowAlternative = 5,
        kRowHidden = 6,
    };

    virtual int32_t GetRowState(int32_t row) { return kRowNormal; }
    virtual int32_t HasTextColumns() const { return 0; }
    virtual int32_t HasImageColumns() const { return 0; }
    // first <= row <= last.
    virtual bool IsValidIndex(int32_t row) const { return GetFirst() <= row && row <= GetLast(); }
    virtual bool IsWidgetVisible(int32_t row, uint32_t column) { return false; }
    // True with the texture id written when the cell has a picture.
    virtual bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) { return false; }
    virtual PTK_ListModel* GetSubModel(int32_t row, uint32_t column) { return nullptr; }

    // Tells the observers the items changed.
    void NotifyListChanged() { Notify(kListChangedEvent, 0); }
};
