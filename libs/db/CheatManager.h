// The debug cheats: the cheat action map ("data\CheatActionMap.tml") is loaded on the first
// frame; "CHEAT_ENABLE" switches the cheats on and "CHEAT_DISABLE" off, and only while they
// are on does each registered cheat follow its action (the online cheats included).
#pragma once
#include <cstdint>

#include "libs/db/CheatAction.h"
#include "libs/genericlib/GrowableArray.h"

namespace ZUN {
class CInputManager;
}

class CheatManager {
public:
    static constexpr const char* kActionMapFile = "data\\CheatActionMap.tml";
    static constexpr const char* kActionMapName = "CheatActionMap";

    // The process's cheat manager: the program steps it with its input every frame, and the
    // managers and pages that own cheats register them here.
    static CheatManager& GetInstance();

    // A second cheat of the same number replaces the first.
    void Register(const CheatAction& cheat);
    // The cheat of that number goes (its owner is going); false when none was registered.
    bool Unregister(int32_t number);
    // Whether the cheat's action is held in that action map; false for a number never
    // registered or an action the map lacks.
    bool IsCheatActionActive(const ZUN::CInputManager& input, int mapIndex, int32_t number) const;
    // One frame: the map loaded when missing, through the game's files (archives included;
    // its reason kept when it cannot be), the switch read, and while
    // cheats are on each cheat's state kept and its handlers run on a change.
    void Update(ZUN::CInputManager& input);

    // The input that stepped it is going (its application ends): cheats off, and the map is
    // read again into the next input. The registered cheats stay with their owners.
    void ForgetInput();

    bool AreCheatsOn() const { return m_bOn; }
    bool IsActive(int32_t number) const;
    const ZUN::TString& GetLoadError() const { return m_szLoadError; }

private:
    struct Entry {
        CheatAction action;
        bool active;
    };
    const Entry* Find(int32_t number) const;

    ZUN::CGrowableArray<Entry> m_aCheats;
    bool m_bOn = false;
    bool m_bMapTried = false;
    ZUN::TString m_szLoadError;
};
