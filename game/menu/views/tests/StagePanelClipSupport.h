// Shared by the stage panel's tests and the stage page's benchmark: the panel's clip with
// the parts it shows a stage in (its name, length, difficulty and five surface rows).
#pragma once
#include <string>

#include "game/menu/views/StageSelectionView.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/ProgressBar.h"

namespace StagePanelTest {

inline Widgets::Widget* PanelClip()
{
    auto* panel = MemNew<Widgets::Widget>(StageSelectionView::kPanelClip);
    for (const char* label : {"TXT_stage_name", "TXT_lenght"}) panel->AddChild(MemNew<Widgets::Label>(label));
    panel->AddChild(MemNew<Widgets::ProgressBar>("MOV_bar_difficulty"));
    for (int i = 1; i <= 5; ++i) {
        panel->AddChild(MemNew<Widgets::Bitmap>(("IMG_terrain" + std::to_string(i)).c_str()));
        panel->AddChild(MemNew<Widgets::Label>(("TXT_terrain" + std::to_string(i)).c_str()));
    }
    return panel;
}

} // namespace StagePanelTest
