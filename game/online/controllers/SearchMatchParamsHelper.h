// The search filters of the online pages: the online configuration's current search
// description, read into a description of the helper's own for a search ("LoadFromOptions")
// and stored back from the filter switches' values ("ReadFromSwitches": -1 means any value,
// and any game mode is stored as mode 100).
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "libs/onlinelib/MatchData.h"

class SearchMatchParamsHelper {
public:
    // The key the game-mode switch stands for.
    static constexpr const char* kGameModeKey = "GAMMODE";
    // The filter keys of the switches, in their order.
    static constexpr const char* kFilterKeys[] = {"GAMMODE", "privacy", "category", "policy",
                                                  "rally", "maxplayers", "numstages", "numrallies"};

    // `kind` is the page's own number (the main online page's is 0).
    explicit SearchMatchParamsHelper(int32_t kind = 0) : m_iKind(kind) {}

    // The current search description of the online configuration (one of the helper's own
    // before the database's online documents are there).
    ONLINE::MatchData& GetOptions();
    // The helper's description becomes the options' current one, kind 1, mode 0 read as 100,
    // every value the filter switches do not offer (the content mask, the stage, the damage)
    // any value; the stored description is left as it was.
    const ONLINE::MatchData& LoadFromOptions();
    // Each switch's value goes into the stored description: the game mode into its mode
    // (-1, any, as 100), every other key into that attribute. Unknown keys are skipped.
    void ReadFromSwitches(const std::vector<std::pair<std::string_view, int32_t>>& values);
    const ONLINE::MatchData& GetDescription() const { return m_oDescription; }
    int32_t GetKind() const { return m_iKind; }

private:
    int32_t m_iKind;
    ONLINE::MatchData m_oDescription;
};
