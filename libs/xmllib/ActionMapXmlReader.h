// Action maps written as XML, as the installation ships them: the build turns the ".xml"
// into its binary image and the game reads the image through the XML manager. What it
// describes is handed to the engine's input in its own action map form, so both forms
// bind the same way.
//
//     <ActionMaps>
//       <Map Name="EnGrabberActionMap" Device="Keyboard">
//         <Action Name="FPC_FORWARD" Key="W"/>
//       </Map>
//       <Map Name="EnGrabberActionMap" Device="Pad" Pad="0">
//         <Action Name="FPC_FORWARD" Axis="LY" Half="-"/>
//         <Action Name="FPC_UP" Button="RB"/>
//       </Map>
//     </ActionMaps>
//
// A keyboard map binds keys only, a pad map buttons and axes; "Half" ("+" or "-") takes
// one half of an axis, without it the whole axis is read. Names follow the input's rules
// (letters, digits, '_', '-' and '.', up to 63 characters). Elements of other names,
// comments and texts between elements are skipped.
#pragma once
#include <string>

class CXR_XmlElement;

namespace ZUN {
class CInputManager;
}

class ActionMapXmlReader {
public:
    // Adds the maps of a loaded document's root. On a refusal nothing is added and `error`
    // (when given) names the map and action at fault.
    static bool Read(const CXR_XmlElement* root, ZUN::CInputManager& input, std::string* error = nullptr);
    // Opens the document of that game path through the XML manager (its binary image, or
    // its text when the manager parses texts) and adds its maps. False with the reason when
    // the document cannot be loaded or is refused.
    static bool Load(const char* path, ZUN::CInputManager& input, std::string* error = nullptr);
};
