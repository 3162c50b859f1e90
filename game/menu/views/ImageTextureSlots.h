// Picture slots of a page's information panel, each one texture shown in an image and, when
// the panel has a twin clip, in its twin's image too. A slot loads its picture into the page's
// movie when it is named and lets go of the one shown before, so that the movie holds one
// picture per slot; the page lets go of them all when it goes. The rally calendar's panel has
// two (the stage's background and its picture), the championship calendar's three (the
// rally's backgrounds) and one more for the rally's big logo, the stage pages' and the race
// menu's panel two (the stage's picture and the rally's big logo), the pause bar and the
// photo-mode page one each (the rally's big logo).
#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace Widgets {
class Bitmap;
class View;
} // namespace Widgets

template <size_t N>
class ImageTextureSlots {
public:
    static constexpr size_t kSlots = N;
    struct Slot {
        Widgets::Bitmap* image = nullptr;
        Widgets::Bitmap* second = nullptr; // the twin clip's, when there is one
        std::string texture;               // the picture shown ("" none)
    };

    ImageTextureSlots() { Init(); }
    // No owner, no images, no pictures: what the slots are before a page binds them.
    void Init();
    // The page whose movie the pictures are loaded into (not owned).
    void SetOwner(Widgets::View* owner) { m_pOwner = owner; }
    Widgets::View* GetOwner() const { return m_pOwner; }
    // The slot's images, found when the page is shown; a slot number past the last is ignored.
    void SetImages(size_t slot, Widgets::Bitmap* image, Widgets::Bitmap* second);
    // The slot's picture: the one shown before is released, then a name that is not empty is
    // loaded into the owner's movie (a texture file of that name) and both images show it.
    // The name on show again changes nothing; without an owner or an image nothing is
    // loaded, and a picture that cannot be read leaves the slot empty.
    void Show(size_t slot, const char* texture);
    // With an owner: each slot with a picture, in order, has its images cleared and its
    // picture released from the owner movie's textures.
    void Release();

    const Slot& GetSlot(size_t slot) const { return m_aSlots[slot < N ? slot : 0]; }

private:
    void ReleaseSlot(Slot& slot);

    std::array<Slot, N> m_aSlots;
    Widgets::View* m_pOwner = nullptr;
};

using ImageTextureSlots2 = ImageTextureSlots<2>;
using ImageTextureSlots3 = ImageTextureSlots<3>;
