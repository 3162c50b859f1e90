// The UI player's options: built-in values (sound library slots, voices per sound, the pads
// the menus listen to) and the values read at UI start-up from the options file: mouse
// timings, the render clear colour and the dialog families whose movies show questions.
// Process-wide; the options file is read once before any movie opens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;
class PlixDialogModel;

class CXR_ZPlayerCfg {
public:
    static constexpr int kDefaultPadCount = 7;
    // Longest family and model name, font name kept; a longer one is cut and reported.
    static constexpr size_t kMaxNameLength = 63;

    // The models of one family, smallest first (see SortModels).
    using ModelList = std::vector<PlixDialogModel>;

    // Menu sound libraries loaded side by side (the game loads one: the common menu sounds).
    static uint32_t GetSoundLibrarySlots() { return 1; }
    // Voices of one movie sound: that many plays of it can sound at once.
    static uint8_t GetVoicesPerSound() { return 4; }
    // Whether the menus listen to that UI pad at start-up: the first pad only.
    static bool IsDefaultPad(int pad) { return pad == 0; }
    // Only placed objects whose platform bits meet this mask show.
    static uint32_t GetPlatformMask() { return 1; }
    // Seconds without mouse movement before the pointer goes to sleep.
    static float GetMouseStandbyTime();
    static float GetMouseFadeInTime();
    static float GetMouseFadeOutTime();
    // 0xAARRGGBB.
    static uint32_t GetClearColor();

    // Reads the options file ("Data\ZOptions.xml"). A file that cannot be read or is not
    // XML changes nothing and answers false with the reason; a readable file answers true,
    // with `notes` listing what was cut or skipped (empty when nothing was).
    static bool LoadOptions(const char* fileName, std::string* notes = nullptr);
    // The same from a parsed root element.
    static bool ReadOptions(const CXR_XmlElement& root, std::string* notes = nullptr);
    // Null for a family never read.
    static const ModelList* FindDialogFamily(const char* family);
    static void ClearDialogFamilies();
    // Whether a movie is a model of the family (of any family for null), names compared
    // ignoring letter case and the kind of slash.
    static bool IsDialogMovie(const char* movieName, const char* family = nullptr);
    // The built-in values again (mouse, colour, no families).
    static void ResetOptions();

    // Alignment words of the options file ("left" 0 ... "bottom" 4; anything else centred).
    static int32_t ParseAlignment(std::u16string_view word);
};
