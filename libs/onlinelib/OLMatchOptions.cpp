/*
 * Builds the two option sets of the online configuration, the second from loaded defaults.
 */
#include "libs/onlinelib/OLMatchOptions.h"

#include "libs/db/OnlineConfig.h"
#include "libs/onlinelib/OnlineManagerBase.h"

void CXR_OLMatchOptions::InstallInto(DB::OnlineConfig& config)
{
    config.m_pMatchOptions = std::make_shared<CXR_OLMatchOptions>();
    auto created = std::make_shared<CXR_OLMatchOptions>();
    ONLINE::OnlineManagerBase::LoadCreateMatchDefaults(created->GetDefaults());
    // Loading fills the defaults alone; this copy brings them into use.
    created->ApplyDefaults();
    config.m_pCreateMatchDefaults = std::move(created);
}
