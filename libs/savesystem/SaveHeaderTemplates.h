// The slot items that carry a header through the slot list, and the templates that make
// one per listed slot and read the slot's "Header" file into it. The game's start-up
// registers each template under its mode package's id (TemplateBinderFactory).
#pragma once
#include "libs/genericlib/Memory.h"
#include "libs/savesystem/BaseObjTemplateBinder.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/SaveHeaders.h"

namespace SaveGame {

template <typename Header>
class SingleObjHeaderTpl : public SaveSystem::SelectableObj {
public:
    Header m_header;
};

#define SAVEGAME_HEADER_OBJ(NAME, HEADER)                                                                         \
    class NAME : public SingleObjHeaderTpl<HEADER> {                                                             \
    public:                                                                                                      \
        static constexpr ZUN::TypeDescriptor kType{#NAME, &SaveSystem::SelectableObj::kType};                     \
        const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }                          \
    };
SAVEGAME_HEADER_OBJ(CareerSaveHeaderObj, CareerSaveHeader)
SAVEGAME_HEADER_OBJ(PartyChampSaveHeaderObj, PartyChampSaveHeader)
SAVEGAME_HEADER_OBJ(PartyRallySaveHeaderObj, PartyRallySaveHeader)
SAVEGAME_HEADER_OBJ(SingleChampSaveHeaderObj, SingleChampSaveHeader)
SAVEGAME_HEADER_OBJ(SRallySaveHeaderObj, SingleRallySaveHeader)
#undef SAVEGAME_HEADER_OBJ

// Binds the current item's header to the slot's "Header" file; any other file refuses.
class SingleHeaderSaveTemplate : public SaveSystem::BaseObjTemplateBinder {
public:
    SaveSystem::EResult ReleaseObject() override;
    SaveSystem::EResult Bind(SaveSystem::BaseTarget* target) override;
    // The template's registration id.
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const = 0;

protected:
    SaveSystem::MetadataTargetBinder m_binder;
};

template <typename Item>
class HeaderObjTemplate : public SingleHeaderSaveTemplate {
public:
    SaveSystem::EResult CreateObject() override
    {
        auto item = std::make_unique<Item>();
        m_binder.BindObject(&item->m_header);
        m_pCurrent = std::move(item);
        return SaveSystem::kResultSuccess;
    }
};

#define SAVEGAME_HEADER_TEMPLATE(NAME, ITEM)                                                                      \
    class NAME : public HeaderObjTemplate<ITEM> {                                                                 \
    public:                                                                                                      \
        static constexpr ZUN::TypeDescriptor kType{#NAME, nullptr};                                               \
        const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }                          \
        /* The creator the start-up registers: a new template from the engine allocator. */                      \
        static SaveSystem::BaseObjTemplateBinder* Create() { return MemNew<NAME>(); }                              \
    };
SAVEGAME_HEADER_TEMPLATE(CareerSaveHeaderObjTemplate, CareerSaveHeaderObj)
SAVEGAME_HEADER_TEMPLATE(PartyChampSaveHeaderObjTemplate, PartyChampSaveHeaderObj)
SAVEGAME_HEADER_TEMPLATE(PartyRallySaveHeaderObjTemplate, PartyRallySaveHeaderObj)
SAVEGAME_HEADER_TEMPLATE(SingleChampSaveHeaderObjTemplate, SingleChampSaveHeaderObj)
SAVEGAME_HEADER_TEMPLATE(SRallySaveHeaderObjTemplate, SRallySaveHeaderObj)
#undef SAVEGAME_HEADER_TEMPLATE

} // namespace SaveGame
