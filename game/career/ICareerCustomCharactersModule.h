// The player-made people of a career: the driver and co-driver (the custom pilot), the
// team manager and the chief engineer (the office's characters). Names are at most 10
// characters; absent records read as nothing and take no change.
#pragma once
#include <string_view>

#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"

namespace TextLib {
class TextEntry;
}

class ICareerCustomCharactersModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerCustomCharactersModule;
    // The people, for the operations taking one.
    enum Person : int32_t { kDriver = 0, kCodriver = 1, kTeamManager = 2, kChiefEngineer = 3 };

    // Empty views when the record is absent.
    virtual std::u16string_view GetName(Person person) const = 0;
    virtual std::u16string_view GetSurname(Person person) const = 0;
    // The initial, a full stop, a blank and the surname. Without a pilot the driver's and
    // co-driver's read "EMPTY_STRING"; without an office the others leave `out` alone.
    virtual void GetDisplayText(Person person, TextLib::TextEntry& out) const = 0;
    // The empty id when absent.
    virtual ZUN::CObjectId GetNationality(Person person) const = 0;
    // True (male) when absent.
    virtual bool IsMale(Person person) const = 0;
    virtual void SetName(Person person, std::u16string_view name) = 0;
    virtual void SetSurname(Person person, std::u16string_view surname) = 0;
    virtual void SetNationality(Person person, const ZUN::CObjectId& nationality) = 0;
    virtual void SetMale(Person person, bool male) = 0;

    std::u16string_view GetDriverName() const { return GetName(kDriver); }
};
