/*
 * Turns the photo mode tally into text for the run report and adds what the save folder holds. The
 * Describe functions each word one part from the tally or folder they are given and change
 * nothing, while Print fetches the shared tally, joins their parts into one long line and adds a
 * second line for the objects of no section. Parts about the snapshot depend on flags in the tally
 * and fall back to a short phrase when it has none. Print is registered during static set-up and
 * leaves at once if no page was opened.
 */
#include "game/flow/reports/PhotoModeRunReport.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "game/flow/program/ProgramReportLines.h"
#include "platform/engine/FilePaths.h"

// An empty save root, a folder that can't be listed and a folder without matching files all read
// "none". Files are named in the order the listing gives them.
std::string PhotoModeRunReport::DescribeSavedPhotos(const std::string& saveRoot)
{
    std::vector<std::pair<std::string, uint64_t>> files;
    if (saveRoot.empty() || !ZUN::ListFiles((saveRoot + "/Saves").c_str(), files)) return "none";
    // The photo package's containers: the files of the save folder named after it.
    std::string text;
    for (const auto& [name, size] : files)
        if (name.rfind("Photo", 0) == 0)
            text += (text.empty() ? "Saves/" : ", Saves/") + name + " (" + std::to_string(size) + " bytes)";
    return text.empty() ? "none" : text;
}

std::string PhotoModeRunReport::DescribeStands(const Tally& t)
{
    // Both stands are needed, as the distance is taken between them; an opening stand alone is not
    // reported.
    if (!t.opening.seen || !t.atSnapshot.seen) return "no snapshot";
    auto stand = [](const Tally::Stand& s) {
        char text[128];
        std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f) facing %.1f, zoom %.1f", double(s.x), double(s.y),
                      double(s.z), double(s.yaw), double(s.zoom));
        return std::string(text);
    };
    // This is the straight line between the two stands, not the path flown: from (0, 0, 0) to (3,
    // 0, 4) it prints 5.00 m however the camera got there.
    const float dx = t.atSnapshot.x - t.opening.x, dy = t.atSnapshot.y - t.opening.y, dz = t.atSnapshot.z - t.opening.z;
    char apart[48];
    std::snprintf(apart, sizeof apart, ", %.2f m apart", std::sqrt(double(dx * dx + dy * dy + dz * dz)));
    return "from " + stand(t.opening) + " to " + stand(t.atSnapshot) + " at the snapshot" + apart;
}

std::string PhotoModeRunReport::DescribeZoomSound(const Tally& t)
{
    // The frame counts are given only when there was a sound, so "none" stays distinct from a
    // sound heard for 0 frames.
    if (!t.zoomSound) return "zoom sound none";
    return "zoom sound heard " + std::to_string(t.zoomFramesHeard) + " frames (" + std::to_string(t.zoomFramesFull) +
           " full)";
}

std::string PhotoModeRunReport::DescribeGrade(const Tally& t)
{
    std::string text = "grades " + std::to_string(t.colourTables) + " colour tables and " +
                       std::to_string(t.vignettings) + " vignettings";
    // The numbers of tables and vignettings don't depend on a snapshot, so they are kept;
    // everything after this describes the graded snapshot.
    if (!t.gradeSeen) return text + ", no snapshot graded";
    char tone[128];
    std::snprintf(tone, sizeof tone, " with exposure %.2f, gamma %.2f, contrast %.2f, desaturation %.2f",
                  double(t.drawnExposure), double(t.drawnGamma), double(t.drawnContrast), double(t.drawnDesaturation));
    // The conditions nest: no texture name gives "none", otherwise the name is followed by whether
    // the race world has it and whether the picture went through it. The tone values are added
    // only in that last case.
    const std::string table =
        t.clutTexture.empty()
            ? "none"
            : t.clutTexture + (t.clutTextureInWorld ? ", a texture of the race world" : ", not in the race world") +
                  (t.clutTextureDrawn ? ", the picture graded through it" + std::string(tone)
                                      : ", the picture not graded through it");
    const char* vignetting = !t.vignettingOn ? "off" : t.vignettingDrawn ? "on, drawn" : "on, not drawn";
    // This text stays when the strength is zero or less, as neither branch below then writes over
    // it.
    char blur[160] = "motion blur none";
    // The drawn case comes first because the second branch tests the strength alone and would
    // otherwise take both. The wanted strength and the drawn one are printed side by side, so a
    // difference between them can be seen.
    if (t.motionBlur > 0.0f && t.motionBlurDrawn)
        std::snprintf(blur, sizeof blur,
                      "motion blur strength %.3f (drawn with strength %.3f %s the mixer, the camera's motion smearing "
                      "up to %.3f of the picture)",
                      double(t.motionBlur), double(t.drawnMotionBlur), t.motionBlurBeforeMixer ? "before" : "after",
                      double(t.motionBlurLongestStep));
    else if (t.motionBlur > 0.0f)
        std::snprintf(blur, sizeof blur, "motion blur strength %.3f (not drawn)", double(t.motionBlur));
    return text + ", at the snapshot colour table " + std::to_string(t.clutPreset) + " (" + table +
           ") and vignetting " + std::to_string(t.vignettingPreset) + " (" + vignetting + "), " + blur;
}

std::string PhotoModeRunReport::DescribeNoSection(const Tally& t)
{
    // The empty string tells Print to leave the line out, whereas a graded snapshot without such
    // objects still gets a line ending in "none".
    if (!t.gradeSeen) return "";
    // Each name once, in name order, with how many objects it told.
    std::map<std::string, size_t> counts;
    // A name not met before starts at zero, and the map keeps the names sorted. For b, a, b the
    // line says 3 drawn and lists "a, b (2)", the total counting objects and not names.
    for (const std::string& name : t.noSectionDrawn) ++counts[name];
    std::string names;
    for (const auto& [name, count] : counts)
        names += (names.empty() ? "" : ", ") + name + (count > 1 ? " (" + std::to_string(count) + ")" : "");
    return "Qel2 photo no-section objects: " + std::to_string(t.noSectionDrawn.size()) + " drawn " +
           (t.noSectionBeforeMixer ? "before" : "after") + " the mixer: " + (names.empty() ? "none" : names);
}

void PhotoModeRunReport::Print(std::FILE* out)
{
    const Tally& t = Get();
    if (t.pages == 0) return;
    char travel[96];
    std::snprintf(travel, sizeof travel, "camera moved %.2f m over %u switches", double(t.cameraTravel),
                  unsigned(t.cameraSwitches));
    const std::string camera = std::string(travel) + " " + DescribeStands(t);
    // Stands unless a slider was moved; the slider's name and effect are read only then. The
    // effect is printed with its sign, so 0.5 shows as +0.50.
    char slider[96] = "no slider";
    if (t.sliderChanges > 0)
        std::snprintf(slider, sizeof slider, "%u slider changes, last %s %+.2f", unsigned(t.sliderChanges),
                      t.lastSlider.c_str(), double(t.lastSliderEffect));
    // The strings made inside this call live until it returns, so their character pointers stay
    // good while it prints. The arguments must keep the order and types of the format, which the
    // casts fix.
    std::fprintf(out,
                 "Qel2 photo mode: %u pages, %s, preset %s to %s, %s, %s, %s, %u snapshots (%u captured), %u photos saved, "
                 "%u failed, photo count %d, saved photos: %s\n",
                 unsigned(t.pages), camera.c_str(), t.firstPreset.empty() ? "none" : t.firstPreset.c_str(),
                 t.lastPreset.empty() ? "none" : t.lastPreset.c_str(), slider, DescribeGrade(t).c_str(),
                 DescribeZoomSound(t).c_str(), unsigned(t.snapshots),
                 unsigned(t.capturesDone), unsigned(t.photosSaved), unsigned(t.savesFailed), int(t.photoCount),
                 DescribeSavedPhotos(ZUN::GetSaveRoot()).c_str());
    // Comes after the main line, which it adds to, and is a whole line already, lacking only its
    // line end.
    const std::string noSection = DescribeNoSection(t);
    if (!noSection.empty()) std::fprintf(out, "%s\n", noSection.c_str());
}

namespace {

// Adding the printer from an initialiser means no other code has to name this report; it is given
// no place, unlike a printer that asks for one.
const bool s_photoReportAdded = ProgramReportLines::Add(&PhotoModeRunReport::Print);

} // namespace
