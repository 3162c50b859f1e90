#include "game/online/controllers/OL_BaseController.h"

#include "libs/onlinelib/OnlineManager.h"
#include "libs/widget/View.h"

void OL_BaseController::RefreshView()
{
    if (Widgets::View* page = GetPage()) page->ReceiveData(GetRegistry());
}

ONLINE::OnlineSessionBase* OL_BaseController::GetOnlineSession() const
{
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetSession() : nullptr;
}
