// The nav bar a time attack bar holds, as its page describes it: the child view "NavBarView"
// with the "NavBar" plug-in, whose "MOV_BTN_NAV" holds the upload button "PCBTN_extra1".
#pragma once
#include "game/menu/views/TimeAttackStaticMenuBarView.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/Button.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/PageCreators.h"

inline void AddUploadNavBar(TimeAttackStaticMenuBarView& bar)
{
    auto* navView = MemNew<Widgets::View>(nullptr, "NavBarView", &bar);
    auto* nav = static_cast<Widgets::Plugin*>(Widgets::Descriptors::CreatePluginObject<Widgets::NavBar>("NavBar", navView));
    auto* buttons = MemNew<Widgets::Widget>("MOV_BTN_NAV");
    buttons->AddChild(MemNew<Widgets::Button>("PCBTN_extra1"));
    nav->AddWidget(buttons);
    navView->AddPlugin(nav);
    bar.AddChildView(navView);
}
