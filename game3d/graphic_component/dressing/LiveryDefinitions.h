// The car liveries the dressing files define, one table for the process; empty until the
// dressing import fills it.
#pragma once
#include <string>

#include "game3d/graphic_component/dressing/CommonGfxZun.h"
#include "game3d/graphic_component/dressing/DressingDefinitions.h"
#include "game3d/graphic_component/dressing/LiveryGfxZun.h"

class LiveryDefinitions : public TDressingList<CLiveryGfxZun, CCommonLiveryGfxZun> {
public:
    static LiveryDefinitions* GetInstance();
    // Appends the file's "CommonDefinitions" and "Livery" entries. False, with the file and
    // the reason in `error`, when the file does not load or its entries do not fit beside
    // those held (nothing is added).
    bool Load(const char* path, std::string* error = nullptr);
};
