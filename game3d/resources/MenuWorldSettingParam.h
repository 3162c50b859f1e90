// The view settings a menu-world request carries.
#pragma once
#include "game3d/resources/ResourceParams.h"
#include "libs/renderlib/world/WorldViewSettings.h"

namespace ResourceManagement {

class MenuWorldSettingParam : public CustomParamBase {
public:
    MenuWorldSettingParam() = default;
    MenuWorldSettingParam(const MenuWorldSettingParam& other) = default;
    CustomParamBase* Clone() const override;

    WorldViewSettings m_settings;
};

} // namespace ResourceManagement
