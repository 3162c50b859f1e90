/*
 * Fills a track from an XML element: the node name is required and checked first, then each
 * optional number is laid over the value the track already holds.
 */
#include "libs/cameralib/cameras/PlaylistTrack.h"

#include <cstdlib>
#include <cstring>

#include "libs/xmllib/XmlElement.h"

namespace cameralib {

namespace {

// An absent attribute leaves the value untouched. Otherwise strtof decides: "12.5x" gives 12.5,
// and text with no number gives 0.
bool ReadTrackFloat(const CXR_XmlElement& element, const char* name, float& out)
{
    const char16_t* text = element.FindAttribute(std::string_view(name));
    if (!text) return false;
    const ZUN::TString narrow = ZUN::Utf16ToUtf8(text);
    out = std::strtof(narrow.c_str(), nullptr);
    return true;
}

} // namespace

bool PlaylistTrack::ReadXml(const CXR_XmlElement& element, ZUN::TString* problem)
{
    const char16_t* node = element.FindAttribute(std::string_view("NullName"));
    if (!node) {
        if (problem) *problem = "no \"NullName\"";
        return false;
    }
    const ZUN::TString name = ZUN::Utf16ToUtf8(node);
    if (name.size() >= kNameSize) {
        if (problem) *problem = "\"NullName\" \"" + name + "\" is longer than 63 characters";
        return false;
    }
    // Starting from a copy keeps the settings that the element does not mention.
    PlaylistTrack read = *this;
    // The size check above leaves room for the terminator: at most 63 bytes plus one fill the
    // 64-byte field.
    std::memcpy(read.nodeName, name.c_str(), name.size() + 1);
    ReadTrackFloat(element, "SpeedFactor", read.speedFactor);
    ReadTrackFloat(element, "StartDegFocal", read.startFocal);
    ReadTrackFloat(element, "EndDegFocal", read.endFocal);
    ReadTrackFloat(element, "NearPlane", read.nearPlane);
    ReadTrackFloat(element, "FarPlane", read.farPlane);
    ReadTrackFloat(element, "StartTargetDist", read.startTargetDistance);
    ReadTrackFloat(element, "EndTargetDist", read.endTargetDistance);
    *this = read;
    return true;
}

} // namespace cameralib
