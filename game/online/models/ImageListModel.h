// The rows of the online photo page: the player's photos as the record storage's "Photos"
// table gave them (the online configuration's photo record unless another record set is
// given). A row shows its number and the photo's driver: the custom driver's text when the
// photo was taken with the player's own driver, else the name of the database driver whose
// folded id the record keeps.
#pragma once
#include <cstdint>

#include "libs/widget/PTK_ListModel.h"

namespace NET {
class SakeRecordSet;
}

class ImageListModel : public PTK_ListModel {
public:
    // `records`: the photos the rows show (null: the online configuration's photo record).
    explicit ImageListModel(const NET::SakeRecordSet* records = nullptr) : m_pRecords(records) {}

    // 0 with photos, else -1.
    int32_t GetFirst() const override;
    // The photo count - 1.
    int32_t GetLast() const override;
    int32_t HasTextColumns() const override { return 2; }
    // Column 0: the row's number (row + 1); column 1: the photo's driver. False for other
    // columns, rows outside the photos and a driver the database does not know.
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;

    const NET::SakeRecordSet& GetRecords() const;
    int32_t GetCount() const { return GetLast() + 1; }

    // The folded id of the player's custom driver as a photo record keeps it.
    static uint32_t CustomDriverFold();
    // The photo's driver: "CUSTOM_DRIVER" for the custom driver's fold, else the database
    // driver's name; false when no driver has that fold.
    static bool DriverText(uint32_t fold, TextLib::TextEntry& out);

private:
    const NET::SakeRecordSet* m_pRecords;
};
