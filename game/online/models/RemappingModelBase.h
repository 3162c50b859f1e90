// A list model shown in another row order: table row r shows row table[r] of the wrapped
// model, and its first text column is the place number of the shown order (r + 1). The
// order comes from a remapper (none: each row shows itself). The lobby's players table reads
// the session's players through it, so that a rally or a championship lists them in
// standings order.
#pragma once
#include <cstdint>

#include "game/online/models/IPlayerRemapper.h"
#include "libs/widget/PTK_ListModel.h"

class RemappingModelBase : public PTK_ListModel {
public:
    static constexpr uint32_t kTableSize = IPlayerRemapper::kTableSize;

    RemappingModelBase();
    ~RemappingModelBase() override = default;

    // The wrapped model and the remapper (neither owned; null: none).
    void SetModel(PTK_ListModel* model) { m_pModel = model; }
    PTK_ListModel* GetModel() const { return m_pModel; }
    void SetRemapper(IPlayerRemapper* remapper) { m_pRemapper = remapper; }
    IPlayerRemapper* GetRemapper() const { return m_pRemapper; }

    // Each row shows itself again.
    void ResetRemap();
    // The remapper writes the order; without one, ResetRemap.
    void RefreshRemap();
    // The wrapped row a table row shows (the row itself past the table).
    int32_t MapRow(int32_t row) const;

    int32_t GetRowState(int32_t row) override;
    int32_t HasTextColumns() const override { return m_pModel ? m_pModel->HasTextColumns() : 0; }
    int32_t HasImageColumns() const override { return m_pModel ? m_pModel->HasImageColumns() : 0; }
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) override;
    PTK_ListModel* GetSubModel(int32_t row, uint32_t column) override;
    int32_t GetFirst() const override { return 0; }
    int32_t GetLast() const override { return m_pModel ? m_pModel->GetLast() : -1; }
    // Column 0: the place number of the shown order; the others: the wrapped row's text.
    bool GetText(int32_t row, uint32_t column, TextLib::TextEntry* out) override;

private:
    PTK_ListModel* m_pModel = nullptr;
    IPlayerRemapper* m_pRemapper = nullptr;
    int32_t m_aTable[kTableSize];
};
