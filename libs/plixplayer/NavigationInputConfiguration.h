// Which on-screen buttons the pad buttons press, per screen: configurations read from
// "Data\UI\NavigationInputConfigurations.xml" at UI start-up, each a list of (pad button,
// object name) pairs under a key; page views give theirs to their movie's navigation.
//
//   <NavigationInputConfigurations>
//     <NavigationInputConfiguration Key="DEFAULT_INPUT_CONFIGURATION">
//       <Entry Action="XR_BUTTON_OK" NavigationObj="PCBTN_CONFIRM"/>
//     </NavigationInputConfiguration>
//   </NavigationInputConfigurations>
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;
class CXR_ZNavigationMng;

class NavigationInputConfiguration {
public:
    static constexpr const char* kDefaultKey = "DEFAULT_INPUT_CONFIGURATION";
    using Entries = std::vector<std::pair<int32_t, std::string>>;

    // Adds the file's configurations (a later key replaces an earlier one). False, with the
    // reason, when the file cannot be read; nothing is added then.
    bool Load(const char* fileName, std::string* error = nullptr);
    bool Read(const CXR_XmlElement& root, std::string* error = nullptr);
    // Gives the manager every pair stored under the id, in order (an unknown id gives none;
    // the player empties the manager's table first).
    void Apply(CXR_ZNavigationMng& navigation, const ZUN::CObjectId& id) const;
    const Entries* Find(const ZUN::CObjectId& id) const;
    size_t GetCount() const { return m_aConfigurations.size(); }
    // The input code of a pad button's action name; -1 for a name that is not one.
    static int32_t CodeOfAction(const std::string& action);

private:
    std::vector<std::pair<uint64_t, Entries>> m_aConfigurations;
};
