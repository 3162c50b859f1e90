#include "game/flow/modules/OnlinePlayerChoicesModule.h"

#include "game/gamedata/online/PlayerCustomData.h"

ZUN::CObjectId OnlinePlayerChoicesModule::GetDriver(const ZUN::CObjectId& category) const
{
    return m_pData ? m_pData->OlSelectedDrivers.GetDriver(category) : ZUN::CObjectId();
}

bool OnlinePlayerChoicesModule::SetDriver(const ZUN::CObjectId& category, const ZUN::CObjectId& driver)
{
    if (!m_pData || category.IsEmpty()) return false;
    m_pData->OlSelectedDrivers.SetDriver(category, driver);
    // Sixteen other categories fill the table: the record keeps what it has.
    return m_pData->OlSelectedDrivers.GetDriver(category).IsEqual(driver);
}
