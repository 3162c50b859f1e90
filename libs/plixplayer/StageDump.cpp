// The stage listing.
#include "libs/plixplayer/StageDump.h"

#include <cstdio>

#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/ZBinParser.h"

namespace {

// Builds the listing by walking the display list depth first, so each object is followed directly
// by its children, one indent deeper. Dump writes the heading line and DumpList the objects, all
// appended to one string. Transforms are brought up to date on the way, so listing a movie also
// updates its placed objects.
const char* KindName(const CXR_ZCharacter* c)
{
    // Indexed by the character's type number, so the order must follow those numbers; a null
    // character counts as 0.
    static const char* const kNames[] = {"?", "text", "edittext", "bitmap", "shape", "button", "sprite", "sound"};
    const int t = c ? c->GetType() : 0;
    return (t >= 0 && t <= 7) ? kNames[t] : "?";
}

void DumpList(std::string& out, CXR_ZPlacedObj* first, int indent, const CXR_ZPlacedObj* focus)
{
    for (CXR_ZPlacedObj* o = first; o; o = o->GetNext()) {
        // Must come before the matrix and alpha are read; a parent is also refreshed before its
        // children.
        o->UpdateWorldTransform();
        o->UpdateColorTransform();
        const ZUN::GMatrix& w = o->GetWorldMatrix();
        // What the object's colour transform makes of a fully opaque alpha, 255.
        const int alpha = o->GetEffectiveColorTransform().Apply(3, 255);
        char line[256];
        // The width argument pads an empty string: indent 2 gives four spaces. A line too long for
        // the buffer is cut, which is why the newline is added separately below.
        std::snprintf(line, sizeof line, "%*sdepth %u %s %u \"%s\" at (%g, %g) alpha %d%s%s%s%s", indent * 2, "",
                      o->GetDepth(), KindName(o->GetCharacter()), o->GetCharacterId(), o->GetInstanceName(),
                      double(w.m[3][0]), double(w.m[3][1]), alpha, o->IsMask() ? " mask" : "",
                      o->IsVisible() ? "" : " hidden", o->IsEnabled() ? "" : " disabled", o == focus ? " focus" : "");
        out += line;
        if (const CXR_ZBookMark* b = o->GetBookMark()) {
            std::snprintf(line, sizeof line, " frame %u%s", b->GetFrame(), b->IsStopped() ? " stopped" : "");
            out += line;
        }
        out += '\n';
        DumpList(out, o->GetFirstChild(), indent + 1, focus);
    }
}

} // namespace

std::string StageDump::Dump(const CXR_ZFlashFile& movie)
{
    std::string out;
    const CXR_ZDisplayList* list = movie.GetDisplayList();
    const CXR_ZBinParser* parser = movie.GetParser();
    if (!list || !parser) return "(not open)\n";
    char line[256];
    std::snprintf(line, sizeof line, "%s: stage %gx%g, frame %u of %u%s, background %08X\n", movie.GetFileName(),
                  double(list->GetStageWidth()), double(list->GetStageHeight()), parser->GetCurrentFrame(),
                  movie.GetFrameCount(), parser->IsStopped() ? " (stopped)" : "", list->GetBackgroundColor());
    out += line;
    const CXR_ZNavigationMng* navigation = movie.GetNavigationMng();
    // Without navigation the focus is null, which matches no listed object.
    DumpList(out, list->GetFirstObject(), 1, navigation ? navigation->GetFocusObject() : nullptr);
    return out;
}
