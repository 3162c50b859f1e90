// The player-made team of a career: its name (at most 16 characters) and id, and the
// car's number and number plate (at most 10 characters) the custom pilot holds.
#pragma once
#include <cstdint>
#include <string_view>

#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"

class ICareerCustomTeamModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerCustomTeamModule;

    // Empty views, 0 and the empty id when the record is absent.
    virtual std::u16string_view GetTeamName() const = 0;
    virtual std::u16string_view GetNumberPlate() const = 0;
    virtual int32_t GetNumber() const = 0;
    virtual ZUN::CObjectId GetTeamId() const = 0;
    virtual void SetTeamName(std::u16string_view name) = 0;
    virtual void SetNumberPlate(std::u16string_view plate) = 0;
    virtual void SetNumber(int32_t number) = 0;
    virtual void SetTeamId(const ZUN::CObjectId& id) = 0;
};
