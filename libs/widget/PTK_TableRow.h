// One row of a table: up to four looks of the same row (normal, disabled, locked,
// alternative), each an object set bound to its own movie object; the row's state shows one
// of them, or none.
#pragma once
#include <cstdint>

#include "libs/widget/PTK_TableObjectSet.h"

class PTK_ListModel;
class PTK_CellListener;

class PTK_TableRow {
public:
    // The looks a table's layout flags add to the normal one.
    enum Layout : uint32_t {
        kLockedLayout = 2,
        kAlternativeLayout = 4,
        kDisabledLayout = 8,
    };

    PTK_TableRow() = default;
    virtual ~PTK_TableRow() = default;
    PTK_TableRow(const PTK_TableRow&) = delete;
    PTK_TableRow& operator=(const PTK_TableRow&) = delete;

    // Shows the set of the state (0 normal, 1 disabled, 4 locked, 5 alternative), none for
    // 6; another value keeps what is shown.
    virtual void SetState(int32_t state);
    virtual int32_t GetState() const { return m_iState; }
    // The set of the current state (the normal one for any state but 1, 4 and 5).
    PTK_TableObjectSet& GetCell() { return GetCellByKind(m_iState); }
    PTK_TableObjectSet& GetCellByKind(int32_t state);
    // Fills the set of the current state; states without a set fill nothing.
    void Fill(int32_t item, PTK_ListModel* model, PTK_CellListener* listener);
    // The normal set, then the alternative, disabled and locked ones it has.
    bool TryAttachObject(CXR_ZPlacedObj* object);

    // Marks a look as present (its set set up by the table).
    void SetPresent(uint32_t layout) { m_uiPresent |= layout; }
    bool HasLayout(uint32_t layout) const { return (m_uiPresent & layout) != 0; }
    uint32_t GetPresent() const { return m_uiPresent; }
    void SetHighlightable(bool on) { m_bHighlightable = on; }

    // The sets present, in naming order: normal, alternative, disabled, locked. Returns the
    // count written (at most 4).
    uint32_t GetPresentSets(PTK_TableObjectSet* out[4]);

    PTK_TableObjectSet m_oAlternative;
    PTK_TableObjectSet m_oDisabled;
    PTK_TableObjectSet m_oLocked;
    PTK_TableObjectSet m_oNormal;

private:
    uint32_t m_uiPresent = 0;
    bool m_bHighlightable = false;
    int32_t m_iState = 0;
};
