// The converters of the five saved game modes: each reads the header of its mode's slot
// item and writes the slot's title ("SAVE_SLOT" with the player's name) and its detail rows
// (labels, then values: names looked up in the database, numbers, the date and the time).
// A never-saved header shows "EMPTY_SLOT" in every value row; a rally or stage the
// database no longer knows marks the slot corrupted.
#pragma once
#include "game/savegame/IItemUIConverter.h"
#include "libs/genericlib/Memory.h"

namespace SaveGame {

#define SAVEGAME_HEADER_CONVERTER(NAME)                                                                           \
    class NAME : public IItemUIConverter {                                                                       \
    public:                                                                                                      \
        static constexpr ZUN::CObjectId kId{#NAME};                                                               \
        Code MakeTitle(TextLib::TextEntry& title, SaveSystem::SelectableObj* item) override;                       \
        Code MakeDetails(ItemDetailRows& rows, SaveSystem::SelectableObj* item) override;                         \
        uint64_t GetRegistrationId() const override { return kId.Get64(); }                                       \
        /* The creator the start-up registers: a new converter from the engine allocator. */                     \
        static IItemUIConverter* Create() { return MemNew<NAME>(); }                                               \
    };
SAVEGAME_HEADER_CONVERTER(CareerSaveHeaderObjConverter)
SAVEGAME_HEADER_CONVERTER(PartyChampSaveHeaderObjConverter)
SAVEGAME_HEADER_CONVERTER(PartyRallySaveHeaderObjConverter)
SAVEGAME_HEADER_CONVERTER(SingleChampSaveHeaderObjConverter)
SAVEGAME_HEADER_CONVERTER(SRallySaveHeaderObjConverter)
#undef SAVEGAME_HEADER_CONVERTER

// Registers the five converters under their ids.
void RegisterSaveHeaderConverters();

} // namespace SaveGame
