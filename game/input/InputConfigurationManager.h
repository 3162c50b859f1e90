// The controller configurations read at start: per control mode, the configurations of
// "Data\InputConfiguration.xml" (inputs listed, inputs not reassignable, key script, text
// entry, wheel or not), and the presentations of "Data\InputIconConfiguration.xml".
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/input/DefaultGameControllerOptionsHelper.h"
#include "game/input/DefaultPlatformControllerOptionsHelper.h"
#include "libs/genericlib/Singleton.h"

class CXR_XmlElement;

class InputConfigurationManager : public ZUN::TSingleton<InputConfigurationManager> {
public:
    // A mode number is read from at most this many characters of its "key".
    static constexpr size_t kModeTextLength = 16;

    InputConfigurationManager() = default;

    // False when the document cannot be loaded; a mode seen again replaces the earlier list.
    bool LoadConfigurations(const char* fileName);
    // False when the document cannot be loaded; a name seen again replaces the earlier one.
    bool LoadPresentations(const char* fileName);
    // Exact name match; null when there is none.
    DefaultPlatformControllerOptionsHelper* FindPresentation(std::u16string_view name);
    DefaultGameControllerOptionsHelper* FindConfiguration(int mode, std::u16string_view name);
    // The wheel configurations of a mode, in name order (the list is emptied first).
    void GetWheelConfigurations(int mode, std::vector<DefaultGameControllerOptionsHelper*>& out);
    // Everything loaded is dropped (a new start, a test).
    void Clear();

private:
    template <typename T>
    struct Named {
        ZUN::TFixedStringW<DefaultGameControllerOptionsHelper::kTextLength + 1> name;
        T helper;
    };
    using ConfigurationList = std::vector<Named<DefaultGameControllerOptionsHelper>>; // sorted by name
    struct Mode {
        int number = 0;
        ConfigurationList configurations;
    };

    std::vector<Mode>::iterator ModeBound(int number);
    Mode* FindMode(int number);
    static void ReadConfiguration(const CXR_XmlElement& element, DefaultGameControllerOptionsHelper& out);
    static void ReadPresentation(const CXR_XmlElement& element, DefaultPlatformControllerOptionsHelper& out);

    std::vector<Named<DefaultPlatformControllerOptionsHelper>> m_presentations; // sorted by name
    std::vector<Mode> m_modes;                                                 // sorted by number
};
