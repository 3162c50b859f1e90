/*
 * Turns the values of analogue items into the three numbers the showroom camera is shown from.
 * Load reads and checks an object, BindItems then makes it the owner of its items, and from there
 * an item's value comes back through OnAnalogEvent, which finds the axis with FindAction and
 * passes rotation, zoom and tilt to the camera. Check has to pass before BindItems runs, because
 * BindItems uses the items without a null test.
 */
#include "game/flow/modules/ShowRoomConfig.h"

#include <cmath>

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

ZUN_METADATA_DEFINE(ShowRoomConfig, "ShowRoomConfig")
{
    c.Member("InputItems", &ShowRoomConfig::InputItems);
    c.Member("InputBindings", &ShowRoomConfig::InputBindings);
    c.Member("RotatationSpeed", &ShowRoomConfig::RotatationSpeed);
    c.Member("TiltSpeed", &ShowRoomConfig::TiltSpeed);
    c.Member("ZoomSpeed", &ShowRoomConfig::ZoomSpeed);
    c.Member("RotatationFilter", &ShowRoomConfig::RotatationFilter);
    c.Member("TiltFilter", &ShowRoomConfig::TiltFilter);
    c.Member("ZoomFilter", &ShowRoomConfig::ZoomFilter);
}

ShowRoomConfig::ShowRoomConfig() = default;

ShowRoomConfig::~ShowRoomConfig()
{
    // Items are made by their class's instancer from the engine allocator.
    for (ShowRoomModule::AnalogInput* item : InputItems) MemDeleteObject(item);
    InputItems.Destroy();
}

ShowRoomConfig* ShowRoomConfig::Load(const char* file, std::string& error)
{
    error.clear();
    if (!file) {
        error = "no showroom configuration file";
        return nullptr;
    }
    XmlMetadataSerializer loader;
    // The cast relies on the class handed to LoadObject. Once returned, the object is the caller's
    // to delete; one that Check refuses is deleted here.
    auto* config = static_cast<ShowRoomConfig*>(loader.LoadObject(file, GetMetaClass()));
    if (!config) {
        error = std::string(file) + ": cannot be read" + (loader.GetError().empty() ? "" : ": " + loader.GetError());
        return nullptr;
    }
    error = config->Check();
    if (!error.empty()) {
        error = std::string(file) + ": " + error;
        MemDeleteObject(config);
        return nullptr;
    }
    return config;
}

std::string ShowRoomConfig::Check() const
{
    for (size_t i = 0; i < InputItems.Count(); ++i) {
        const ShowRoomModule::AnalogInput* item = InputItems[i];
        if (!item) return "InputItems[" + std::to_string(i) + "] is missing";
        // Values that are not numbers would reach the camera as its angles and distance.
        for (float value : {item->Value, item->Speed, item->Min, item->Max})
            if (!std::isfinite(value)) return "InputItems[" + std::to_string(i) + "] holds a value that is not a finite number";
    }
    const std::pair<const char*, float> axes[] = {{"RotatationSpeed", RotatationSpeed}, {"TiltSpeed", TiltSpeed},
                                                  {"ZoomSpeed", ZoomSpeed},             {"RotatationFilter", RotatationFilter},
                                                  {"TiltFilter", TiltFilter},           {"ZoomFilter", ZoomFilter}};
    for (const auto& [name, value] : axes)
        if (!std::isfinite(value)) return std::string(name) + " is not a finite number";
    return {};
}

// The axis's speed and filter replace what the item was read with. An item whose command has no
// binding, or is bound to some other action, keeps its own. With RotatationSpeed 2, an item bound
// to ROTATE ends up with Speed 2 whatever its own entry said.
void ShowRoomConfig::BindItems()
{
    for (ShowRoomModule::AnalogInput* item : InputItems) {
        item->SetOwner(this);
        const ZUN::CObjectId& action = FindAction(item->CommandName);
        if (action.IsEqual(m_oRotate)) {
            item->Speed = RotatationSpeed;
            item->FilterHalvingTime = RotatationFilter;
        } else if (action.IsEqual(m_oTilt)) {
            item->Speed = TiltSpeed;
            item->FilterHalvingTime = TiltFilter;
        } else if (action.IsEqual(m_oZoom)) {
            item->Speed = ZoomSpeed;
            item->FilterHalvingTime = ZoomFilter;
        }
    }
}

// The result refers to a binding's field or to m_oNone, so it holds only while this object lives
// and InputBindings is unchanged.
const ZUN::CObjectId& ShowRoomConfig::FindAction(const ZUN::CObjectId& command) const
{
    for (const ShowRoomModule::InputBinding& binding : InputBindings)
        if (binding.CommandName.IsEqual(command)) return binding.ShowRoomAction;
    return m_oNone;
}

void ShowRoomConfig::OnAnalogEvent(const ZUN::CObjectId& command, float value)
{
    if (!m_pCamera) return;
    const ZUN::CObjectId& action = FindAction(command);
    if (action.IsEqual(m_oRotate)) m_fRotation = value;
    else if (action.IsEqual(m_oTilt)) m_fTilt = value;
    else if (action.IsEqual(m_oZoom)) m_fZoom = value;
    // All three values go out even when one or none of them moved: from the starting values, a
    // rotation of 10 gives SetView(10, 50, 0).
    m_pCamera->SetView(m_fRotation, m_fZoom, m_fTilt);
}
