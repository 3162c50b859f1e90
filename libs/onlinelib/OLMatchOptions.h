// Match options the online menus work on: a match description in use and the defaults it
// goes back to. The online configuration keeps two: the options of the match being set up
// (both descriptions new) and the options a created match starts from (the "CreateMatchData"
// values over the description's template).
#pragma once
#include <memory>

#include "libs/onlinelib/MatchData.h"

namespace DB {
class OnlineConfig;
}

class CXR_OLMatchOptions {
public:
    virtual ~CXR_OLMatchOptions() = default;

    // The description in use becomes a copy of the defaults.
    virtual void ApplyDefaults() { m_Current.Copy(m_Defaults); }

    ONLINE::MatchData& GetCurrent() { return m_Current; }
    const ONLINE::MatchData& GetCurrent() const { return m_Current; }
    ONLINE::MatchData& GetDefaults() { return m_Defaults; }
    const ONLINE::MatchData& GetDefaults() const { return m_Defaults; }

    // Gives the configuration its two option sets, made afresh: the current options new, the
    // create-match options read from "CreateMatchData" (in use and as defaults). Call once
    // the database, with its online variant documents, is loaded.
    static void InstallInto(DB::OnlineConfig& config);

private:
    ONLINE::MatchData m_Current;
    ONLINE::MatchData m_Defaults;
};
