// The skinned dialog's background and colour key.
#include "startdeck/core/DialogSK.h"

#include <atomic>

namespace Startdeck {

namespace {
// Works out where the copies of a dialog's background go and remembers its colour key; nothing is
// painted here. SetBitmap, SetBackgroundStyle and SetWindowSize store the inputs, and
// BackgroundBlits computes the copies from them afresh at each call. The flag below is shared by
// every dialog and starts false, so SetTransparentColor refuses until SetShapedWindowsAvailable
// has been told true.
std::atomic<bool> g_shapedWindows{false};
}

void CDialogSK::SetShapedWindowsAvailable(bool available) { g_shapedWindows = available; }

bool CDialogSK::SetBitmap(int resourceId)
{
    m_iBitmap = 0;
    m_iBitmapWidth = m_iBitmapHeight = 0;
    const std::optional<BitmapSize> size = LauncherBitmapSize(resourceId);
    if (!size) return true;
    m_iBitmap = resourceId;
    m_iBitmapWidth = size->width;
    m_iBitmapHeight = size->height;
    return true;
}

void CDialogSK::SetBackgroundStyle(int style)
{
    m_iStyle = style;
    // The window takes the bitmap's size only during this call, so SetBitmap has to come first; a
    // bitmap set later leaves the window size alone.
    if (style == SizedToBitmap && m_iBitmap != 0) SetWindowSize(m_iBitmapWidth, m_iBitmapHeight);
}

bool CDialogSK::SetTransparentColor(uint32_t colour, bool enable)
{
    if (!g_shapedWindows) return false;
    m_bKeyed = enable;
    m_uiKey = colour;
    return true;
}

void CDialogSK::SetWindowSize(int width, int height)
{
    m_iWindowWidth = width;
    m_iWindowHeight = height;
}

std::vector<CDialogSK::Blit> CDialogSK::BackgroundBlits() const
{
    if (m_iBitmap == 0) return {};
    return BackgroundBlits(m_iStyle, m_iWindowWidth, m_iWindowHeight, m_iBitmapWidth, m_iBitmapHeight);
}

std::vector<CDialogSK::Blit> CDialogSK::BackgroundBlits(int style, int clientWidth, int clientHeight,
                                                        int bitmapWidth, int bitmapHeight)
{
    std::vector<Blit> blits;
    // A zero size would also keep the Tile loops from ever advancing.
    if (bitmapWidth <= 0 || bitmapHeight <= 0) return blits;
    switch (style) {
    case Tile:
        // A client 250 wide with a bitmap 100 wide gets copies at x = 0, 100 and 200; the last one
        // reaches past the edge.
        for (int y = 0; y < clientHeight; y += bitmapHeight)
            for (int x = 0; x < clientWidth; x += bitmapWidth) blits.push_back({x, y, bitmapWidth, bitmapHeight});
        break;
    case Centre:
        // Signed halves: a bitmap larger than the client is cut equally on both sides.
        blits.push_back({(clientWidth - bitmapWidth) / 2, (clientHeight - bitmapHeight) / 2, bitmapWidth, bitmapHeight});
        break;
    case Stretch:
        blits.push_back({0, 0, clientWidth, clientHeight});
        break;
    default:
        blits.push_back({0, 0, bitmapWidth, bitmapHeight});
        break;
    }
    return blits;
}

} // namespace Startdeck
