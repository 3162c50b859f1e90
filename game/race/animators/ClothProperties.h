// The cloth kinds stretched between the track's poles, from "Data/Physics/ClothSettings.xml":
// tapes between strip poles, nets, wires; and the sizes every cloth instance reserves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace PhysicsAnimators {

// One cloth kind.
struct ClothProperties {
    ZUN::TString Flag; // the data author's name for the kind
    // Where the bottom and top edges hang on a pole, in units of the pole's box size.
    ZUN::GVector3 BottomAttachPoint;
    ZUN::GVector3 TopAttachPoint;
    // Grid divisions between the poles and between the edges.
    int32_t HorizontalSteps = 0;
    int32_t VerticalSteps = 0;
    int32_t MaxStrips = 64; // cloths of the kind drawn at once
    float MaxDistance = 0.0f; // poles farther apart are not joined
    float LinkReductionFactor = 0.9f;
    float LinkBreakThreshold = 0.12f;
    float WindFactor = 0.5f;
    float Gravity = -9.8f;
    float StrainFactor = 0.0f; // kept with the record; nothing reads it
    float Damp = 0.9f;         // share of the velocity lost each step
    ZUN::CObjectId Object3dName; // the scene object that lends the cloth its material
    ZUN::GVector2 UvStart;
    ZUN::GVector2 GfxSize{0.1f, 0.1f};
    ZUN_METADATA_DECLARE(ClothProperties);
};

// The kinds by index: 0 tapes, 1 nets, 2 wires.
struct ClothDictionary {
    static constexpr int32_t kTape = 0;
    static constexpr int32_t kNet = 1;
    static constexpr int32_t kWire = 2;
    // The largest grid a kind may ask in either direction.
    static constexpr int32_t kMaxSteps = 64;

    ZUN::CGrowableArray<ClothProperties> Cloth;
    ZUN_METADATA_DECLARE(ClothDictionary);
};

// The program's one dictionary, null until loaded (then kept for the program's life).
const ClothDictionary* GetClothDictionary();
// Whether the kind exists and its grid can be built: steps of 1 to kMaxSteps both ways.
bool IsClothKindUsable(int32_t kind);
// Room every cloth instance reserves: grid points (two positions each) and links, over
// the usable kinds; 0 without a dictionary.
size_t GetClothPointCapacity();
size_t GetClothLinkCapacity();
// Reads the dictionary (replacing a loaded one). False, keeping none, when the file cannot
// be read; kinds whose grids cannot be built are kept but never used, and named in
// `error` (also on success).
bool LoadClothDictionary(const char* path, std::string* error = nullptr);
// Sets the dictionary directly (tests and tools); null forgets it. Cloth managers made
// before keep the kinds they copied.
void SetClothDictionary(std::unique_ptr<ClothDictionary> dictionary);
// The room of a grid of `rows` by `columns` vertices: two positions per vertex, and links
// enough for a net.
size_t ClothPointCapacity(int32_t rows, int32_t columns);
size_t ClothLinkCapacity(int32_t rows, int32_t columns);

} // namespace PhysicsAnimators
