// The name a ghost car shows: a text of the dictionaries in the current language, or a
// given text (a downloaded ghost's owner).
#pragma once
#include <string>

#include "game/gamedata/events/VehicleCustomInfo.h"

namespace TextLib {
class TextEntry;
}

namespace GameData {

class PhantomNameHelper : public VehicleCustomInfo {
public:
    explicit PhantomNameHelper(const TextLib::TextEntry& text);
    explicit PhantomNameHelper(std::u16string name) : m_wsName(std::move(name)) {}
    // The configuration shows the name; nothing for none.
    void Apply(CVehicleCfg* vehicleConfig) override;
    const std::u16string& GetName() const { return m_wsName; }

private:
    std::u16string m_wsName;
};

} // namespace GameData
