// A dialog drawn over a bitmap: where the background goes for each style, the window size the
// "fit" style gives it, dragging by the client area and the see-through colour key. A window
// layer paints what this model says.
#pragma once
#include "startdeck/art/LauncherBitmaps.h"

#include <cstdint>
#include <vector>

namespace Startdeck {

class CDialogSK {
public:
    enum Style { TopLeft = 0, Tile = 1, Centre = 2, Stretch = 3, SizedToBitmap = 4 };

    // One copy of the background: the whole bitmap put at (x, y) in w x h (a stretch when
    // the size differs from the bitmap's), cut to the client area by the painter.
    struct Blit {
        int x = 0, y = 0, width = 0, height = 0;
    };

    virtual ~CDialogSK() = default;

    // A bitmap the launcher does not have leaves the dialog without background; still true.
    bool SetBitmap(int resourceId);
    void SetBackgroundStyle(int style);
    void EnableEasyMove(bool on) { m_bEasyMove = on; }
    // Keys out the colour where the window layer can shape windows; false, with the window
    // left opaque, where it cannot.
    bool SetTransparentColor(uint32_t colour, bool enable);
    // Told by the window layer: whether it can shape its windows by a colour key.
    static void SetShapedWindowsAvailable(bool available);

    void SetWindowSize(int width, int height);
    int WindowWidth() const { return m_iWindowWidth; }
    int WindowHeight() const { return m_iWindowHeight; }
    int Bitmap() const { return m_iBitmap; }
    int BackgroundStyle() const { return m_iStyle; }
    bool IsEasyMove() const { return m_bEasyMove; }
    bool IsColourKeyed() const { return m_bKeyed; }
    uint32_t ColourKey() const { return m_uiKey; }

    // The copies that paint the background on erase; none without a bitmap.
    std::vector<Blit> BackgroundBlits() const;
    static std::vector<Blit> BackgroundBlits(int style, int clientWidth, int clientHeight, int bitmapWidth,
                                             int bitmapHeight);

private:
    int m_iBitmap = 0;
    int m_iBitmapWidth = 0;
    int m_iBitmapHeight = 0;
    int m_iStyle = TopLeft;
    bool m_bEasyMove = true;
    bool m_bKeyed = false;
    uint32_t m_uiKey = 0;
    int m_iWindowWidth = 0;
    int m_iWindowHeight = 0;
};

} // namespace Startdeck
