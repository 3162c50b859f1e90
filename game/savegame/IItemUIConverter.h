// Turns a listed save slot into what the slot list shows: the row's title and the detail
// rows of the focused slot (pairs of a row id and its text). The slot list creates the
// converter of a package by its registration id.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Registry.h"
#include "libs/text/TextEntry.h"

namespace SaveSystem {
class SelectableObj;
}

namespace SaveGame {

class BaseSaveHeader;
class DLCDependentSaveHeader;

using ItemDetailRow = std::pair<ZUN::CObjectId, TextLib::TextEntry>;
using ItemDetailRows = std::vector<ItemDetailRow>;

class IItemUIConverter {
public:
    enum Code : int32_t {
        kMade = 0,
        // The saved game needs downloadable content that is not there.
        kMissingContent = 1,
        // Not this converter's kind, not loaded, or unusable (then marked corrupted).
        kUnusable = 2,
    };

    virtual Code MakeTitle(TextLib::TextEntry& title, SaveSystem::SelectableObj* item) = 0;
    virtual Code MakeDetails(ItemDetailRows& rows, SaveSystem::SelectableObj* item) = 0;
    virtual ~IItemUIConverter() = default;
    // The id the converter is registered under.
    virtual uint64_t GetRegistrationId() const = 0;

    // "DATE" with "Day" and "Month" as two digits and "Year" as a number.
    static TextLib::TextEntry MakeDate(const BaseSaveHeader& header);
    // "TIME_VALUE" with "Hour" and "Min" as two digits.
    static TextLib::TextEntry MakeTime(const BaseSaveHeader& header);
    // Every content the header names is known to the database and either the base content
    // or installed.
    static bool IsContentAvailable(const DLCDependentSaveHeader& header);
};

using ItemUIConverterRegistry = ZUN::TRegistry<IItemUIConverter, uint64_t>;

} // namespace SaveGame
