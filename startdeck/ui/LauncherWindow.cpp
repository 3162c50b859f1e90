// The launcher's window: painting the dialog's model and feeding it the user's input.
#include "startdeck/ui/LauncherWindow.h"

#include "startdeck/core/LaunchOptions.h"
#include "startdeck/core/MessageBox.h"

#include "platform/engine/EndSignals.h"
#include "platform/window/SkinWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace Startdeck {

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
// Every page's caption static, drawn with the page's caption.
constexpr int kCaptionId = 1087;
constexpr uint32_t kGrey = Rgb(128, 128, 128);
constexpr uint32_t kLightGrey = Rgb(200, 200, 200);
constexpr uint32_t kButtonFace = Rgb(212, 208, 200);
constexpr uint32_t kHighlight = Rgb(10, 36, 106);
constexpr uint32_t kDarkEdge = Rgb(64, 64, 64);
// The window draws only when something changed; between events it looks this often for a
// message another thread of the dialog may have left.
constexpr int kIdleWaitMs = 250;
// The message box: its width, the size of its texts, its title bar and OK button.
constexpr int kBoxWidth = 500;
constexpr int kBoxTextPixels = 15;
constexpr int kBoxTitleHeight = 26;
// Left free on both sides of the text and above it; half of it lies under the OK button.
// MessageBox and MessageOkButton both build on these sizes, so the drawing and the place where a
// click confirms change together.
constexpr int kBoxMargin = 18;
constexpr int kOkWidth = 96;
constexpr int kOkHeight = 28;

// Keys without a case come out as Other. Backspace is one: HandleDialog uses up its key-down for
// the focused edit, but its key-up reaches the dialog this way.
CLauncherDialog::Key KeyOf(ZUN::WindowEvent::Key key)
{
    using K = ZUN::WindowEvent::Key;
    switch (key) {
    case K::Shift: return CLauncherDialog::Key::Shift;
    case K::Control: return CLauncherDialog::Key::Control;
    case K::Tab: return CLauncherDialog::Key::Tab;
    case K::Enter: return CLauncherDialog::Key::Enter;
    case K::Space: return CLauncherDialog::Key::Space;
    case K::Escape: return CLauncherDialog::Key::Escape;
    default: return CLauncherDialog::Key::Other;
    }
}

// The dialog's own buttons, drawn and tried in this order, so the earlier of two overlapping ones
// takes the press. Painting, hovering, presses and ButtonLooks all run over this list: a button
// missing from it would be neither drawn nor clickable.
constexpr int kButtonIds[] = {CLauncherDialog::kExit,          CLauncherDialog::kDefault,
                              CLauncherDialog::kPlay,          CLauncherDialog::kUpdates,
                              CLauncherDialog::kLanguageButton, CLauncherDialog::kVideoButton,
                              CLauncherDialog::kGraphicsButton, CLauncherDialog::kAudioButton,
                              CLauncherDialog::kNetworkButton};

} // namespace

LauncherWindow::LauncherWindow(CLauncherDialog& dialog) : m_dialog(dialog), m_window(std::make_unique<ZUN::SkinWindow>())
{
    // The handler may be called on another thread, so it puts the message in a locked queue for
    // Paint to show and returns without waiting for an answer. The handler it replaces is kept, to
    // be called as well and put back by the destructor.
    m_previousHandler = SetMessageHandler([this](MessageKind kind, const std::string& title, const std::string& text) {
        {
            // The lock covers the push alone. The previous handler runs without it, so slow output
            // there cannot hold up a paint that asks for the front message.
            std::lock_guard<std::mutex> lock(m_messageLock);
            m_messages.push_back({kind, title, text});
        }
        m_bDirty = true;
        // What was said still reaches the host's log.
        if (m_previousHandler) m_previousHandler(kind, title, text);
        else PrintMessageBox(kind, title, text);
    });
}

// The installed handler holds this object's address, so it must be replaced before the object is
// gone.
LauncherWindow::~LauncherWindow() { SetMessageHandler(std::move(m_previousHandler)); }

bool LauncherWindow::Open(std::string* error)
{
    size_t size = 0;
    const uint8_t* shape = EmbeddedBitmap(m_dialog.Bitmap(), &size);
    // The dialog puts its window at the top-left corner of the screen.
    if (!m_window->Open(m_dialog.Title(), 0, 0, m_dialog.WindowWidth(), m_dialog.WindowHeight(), shape, size,
                        kColourKey, error))
        return false;
    // The window's answer has to be recorded first: SetTransparentColor refuses the key while
    // shaped windows count as unavailable.
    CDialogSK::SetShapedWindowsAvailable(m_window->IsShaped());
    m_dialog.SetTransparentColor(kColourKey, true);
    // Both maps hold image numbers handed out by the window, so a newly opened one starts without
    // them. The pixel and backdrop caches hold plain colours and can stay.
    m_images.clear();
    m_buttons.clear();
    m_bDirty = true;
    return true;
}

int LauncherWindow::Image(int bitmapId)
{
    // Loads a bitmap into the window at its first use. A missing one is stored as -1, so it is not
    // looked up again at each paint.
    const auto it = m_images.find(bitmapId);
    if (it != m_images.end()) return it->second;
    size_t size = 0;
    const uint8_t* bytes = EmbeddedBitmap(bitmapId, &size);
    const int image = bytes ? m_window->LoadImage(bytes, size) : -1;
    m_images[bitmapId] = image;
    return image;
}

const std::vector<uint32_t>& LauncherWindow::Pixels(int bitmapId)
{
    // Decoded once and handed out by reference. DrawSkinBitmap keeps the address of one bitmap's
    // pixels while it asks for another's, so the container must leave its elements in place as it
    // grows.
    auto it = m_pixels.find(bitmapId);
    if (it == m_pixels.end()) it = m_pixels.emplace(bitmapId, LauncherBitmapPixels(bitmapId)).first;
    return it->second;
}

const std::vector<uint32_t>& LauncherWindow::Backdrop()
{
    const int bitmap = m_dialog.Bitmap();
    // One picture per background bitmap, found by its id alone. Window size and background style
    // are taken as they stand at the first call; code that changes them later would have to drop
    // the entry.
    auto it = m_backdrops.find(bitmap);
    if (it != m_backdrops.end()) return it->second;
    const int w = m_dialog.WindowWidth(), h = m_dialog.WindowHeight();
    // A negative size counts as zero, since its conversion to size_t would ask for an enormous
    // vector. Where no blit reaches, the backdrop stays black.
    std::vector<uint32_t> backdrop(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0);
    const std::vector<uint32_t>& source = Pixels(bitmap);
    const std::optional<BitmapSize> size = LauncherBitmapSize(bitmap);
    if (size && !source.empty())
        for (const CDialogSK::Blit& b : m_dialog.BackgroundBlits())
            for (int y = std::max(b.y, 0); y < std::min(b.y + b.height, h); ++y)
                for (int x = std::max(b.x, 0); x < std::min(b.x + b.width, w); ++x) {
                    // A stretched background takes the nearest pixel of the bitmap.
                    const int sx = (x - b.x) * size->width / b.width, sy = (y - b.y) * size->height / b.height;
                    // The loops are clipped to the window, but the source position is counted from
                    // the blit's own corner: with b.x = -22, window column 0 shows bitmap column
                    // 22. Stretching 100 pixels to 250 maps column 249 to 249 * 100 / 250 = 99,
                    // the last one.
                    backdrop[size_t(y) * size_t(w) + size_t(x)] = source[size_t(sy) * size_t(size->width) + size_t(sx)];
                }
    return m_backdrops.emplace(bitmap, std::move(backdrop)).first->second;
}

void LauncherWindow::DrawField(const std::string& text, Box field, uint32_t colour, ZUN::TextAlign align, bool middle,
                               bool wrap, int pixels)
{
    // An empty text is neither drawn nor noted in m_fields, which otherwise gathers each field
    // with its fitted lines until the next Paint clears it.
    if (text.empty()) return;
    ZUN::SkinWindow& w = *m_window;
    // FitText measures through the two callbacks, so its line breaks and text size rest on the
    // font the window draws with.
    TextField f{text, field,
                FitText(text, field.right - field.left, field.bottom - field.top, pixels, wrap,
                        [&w](const std::string& t, int px) { return w.TextWidth(t, px); },
                        [&w](int px) { return w.LineHeight(px); })};
    const int lineHeight = w.LineHeight(f.fitted.pixels);
    const int count = int(f.fitted.lines.size());
    // One line leaves the centring in height to DrawText; several are stacked by hand. Three lines
    // of 16 in a 60-pixel field start (60 - 48) / 2 = 6 pixels down. If they are taller than the
    // field the start comes out above it, and the clamps keep the drawing inside.
    if (count == 1) {
        w.DrawText(f.fitted.lines[0], field.left, field.top, field.right, field.bottom, colour, align, middle,
                   f.fitted.pixels);
    } else {
        int top = middle ? field.top + (field.bottom - field.top - count * lineHeight) / 2 : field.top;
        for (const std::string& line : f.fitted.lines) {
            w.DrawText(line, field.left, std::max(top, field.top), field.right, std::min(top + lineHeight, field.bottom),
                       colour, align, false, f.fitted.pixels);
            top += lineHeight;
        }
    }
    m_fields.push_back(std::move(f));
}

bool LauncherWindow::DrawSkinBitmap(int bitmap, int maskBitmap, int drawMode, int x, int y, int width, int height)
{
    const std::optional<BitmapSize> size = LauncherBitmapSize(bitmap);
    const std::optional<BitmapSize> maskSize = LauncherBitmapSize(maskBitmap);
    // The false makes DrawButton paint a plain face instead; the slider code ignores it and leaves
    // that part undrawn.
    if (!size) return false;
    // A stretched picture without a mask covers its whole rectangle, so no background has to be
    // mixed in and the window can scale the image itself.
    if (!maskSize && drawMode == 1) {
        m_window->DrawImage(Image(bitmap), x, y, width, height);
        return true;
    }
    // Drawn once over what the background shows there, so that the mask's white shows it,
    // and kept for the next paint.
    const auto key = std::make_tuple(bitmap, maskBitmap, drawMode, x, y, width, height, m_dialog.Bitmap());
    // The key holds what the finished pixels depend on. Position and background bitmap belong to
    // it because a piece of the backdrop is baked in: the same picture drawn elsewhere needs its
    // own entry.
    auto it = m_buttons.find(key);
    if (it == m_buttons.end()) {
        const std::vector<uint32_t>& backdrop = Backdrop();
        const int ww = m_dialog.WindowWidth(), wh = m_dialog.WindowHeight();
        std::vector<uint32_t> canvas(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
        // Copies the piece of backdrop under the picture. Places outside the window have none and
        // stay black.
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                if (x + col >= 0 && x + col < ww && y + row >= 0 && y + row < wh)
                    canvas[size_t(row) * size_t(width) + size_t(col)] =
                        backdrop[size_t(y + row) * size_t(ww) + size_t(x + col)];
        const CxSkinButton::Image image{&Pixels(bitmap), size->width, size->height};
        CxSkinButton::Image mask;
        if (maskSize) mask = {&Pixels(maskBitmap), maskSize->width, maskSize->height};
        CxSkinButton::DrawBitmap(canvas, width, height, image, maskSize ? &mask : nullptr, drawMode);
        it = m_buttons.emplace(key, m_window->LoadPixels(canvas, width, height)).first;
    }
    m_window->DrawImage(it->second, x, y, width, height);
    return true;
}

void LauncherWindow::DrawButton(const CxSkinButton& b, int originX, int originY)
{
    if (!b.IsVisible()) return;
    const CxSkinButton::Rect& r = b.WindowRect();
    // A button's rectangle is relative to its parent: the dialog's own are drawn from 0, 0 and a
    // page's from kPageX, kPageY.
    const int x = originX + r.left, y = originY + r.top;
    if (!DrawSkinBitmap(b.CurrentBitmap(), b.MaskBitmap(), b.DrawMode(), x, y, r.Width(), r.Height()))
        m_window->FillRect(x, y, r.Width(), r.Height(), kButtonFace);
    const CxSkinButton::Rect t = b.TextRect();
    DrawField(b.Caption(), {x + t.left, y + t.top, x + t.right, y + t.bottom}, b.CurrentTextColour(),
              b.TextFormat() & CxSkinButton::kTextCenter ? ZUN::TextAlign::Center : ZUN::TextAlign::Left, true, false,
              ZUN::SkinWindow::kTextPixels);
}

void LauncherWindow::PaintPageControls(TabDialogTemplate& page)
{
    if (!page.HasControls()) return;
    // Has to come before the drawing, since the meter levels read below are brought up to date by
    // this call, as RunPageTimers also relies on.
    page.UpdateControls();
    const int ox = CLauncherDialog::kPageX, oy = CLauncherDialog::kPageY;
    constexpr int px = ZUN::SkinWindow::kTextPixels;
    for (const TabDialogTemplate::PageButton& b : page.Buttons()) DrawButton(b.button, ox, oy);
    for (const TabDialogTemplate::PageEdit& ed : page.Edits()) {
        const CxSkinButton::Rect& r = ed.rect;
        const bool focused = m_pFocusedPage == &page && m_iFocusedEdit == ed.id;
        // Frames are made of two fills: the whole rectangle, then one a pixel smaller on each
        // side. What remains of the first is the edge.
        m_window->FillRect(ox + r.left, oy + r.top, r.Width(), r.Height(), focused ? kHighlight : kDarkEdge);
        m_window->FillRect(ox + r.left + 1, oy + r.top + 1, r.Width() - 2, r.Height() - 2, kWhite);
        // A hidden text shows one star a character; its letters never reach the screen.
        std::string shown = ed.text;
        if (ed.hidden) {
            size_t characters = 0;
            // Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10.
            // An accented letter stored as C3 A9 gives one star, not two.
            for (unsigned char ch : ed.text) characters += (ch & 0xC0) != 0x80;
            shown.assign(characters, '*');
        }
        DrawField(shown, {ox + r.left + 4, oy + r.top, ox + r.right - 4, oy + r.bottom}, 0, ZUN::TextAlign::Left, true,
                  false, px);
    }
    for (const TabDialogTemplate::PageSlider& s : page.Sliders()) {
        const CxSkinButton::Rect& r = s.rect;
        DrawSkinBitmap(s.channelBitmap, s.channelMask, 1, ox + r.left, oy + r.top, r.Width(), r.Height());
        const int thumb = s.look.ThumbBitmap();
        // Without a known size no thumb is drawn, because ThumbX needs the width to work out how
        // far the thumb can travel.
        if (const std::optional<BitmapSize> size = LauncherBitmapSize(thumb)) {
            const int tx = CTransparentSlideControl::ThumbX(s.position, s.rangeMin, s.rangeMax, r.Width(), size->width);
            const int ty = CTransparentSlideControl::ThumbY(r.Height(), size->height);
            DrawSkinBitmap(thumb, s.look.ThumbMask(), 1, ox + r.left + tx, oy + r.top + ty, size->width, size->height);
        }
    }
    for (const TabDialogTemplate::PageMeter& m : page.Meters()) {
        const CxSkinButton::Rect& r = m.rect;
        m_window->FillRect(ox + r.left, oy + r.top, r.Width(), r.Height(), kDarkEdge);
        // The edge takes two pixels of the height, and the gradient is built for the same inner
        // height, so the fill stays within its rows. It grows upward: r.bottom is outside,
        // r.bottom - 1 is the edge, and r.bottom - 2 gets the first colour.
        const int filled = CGradientProgressBar::FilledHeight(m.level, m.rangeMin, m.rangeMax, r.Height() - 2);
        const std::vector<uint32_t> rows = m.look.BuildGradient(r.Height() - 2);
        for (int i = 0; i < filled; ++i)
            m_window->FillRect(ox + r.left + 1, oy + r.bottom - 2 - i, r.Width() - 2, 1, rows[size_t(i)]);
    }
    for (const CTransparentStatic& s : page.Statics()) {
        if (!s.IsVisible() || s.Id() == kCaptionId) continue; // drawn with the page
        const uint32_t f = s.Format();
        const ZUN::TextAlign align = f & CTransparentStatic::kDrawCenter  ? ZUN::TextAlign::Center
                                     : f & CTransparentStatic::kDrawRight ? ZUN::TextAlign::Right
                                                                          : ZUN::TextAlign::Left;
        const auto& r = s.WindowRect();
        // Our skin is dark where the texts stand: what a page leaves black is drawn light.
        DrawField(s.Text(), {ox + r.left, oy + r.top, ox + r.right, oy + r.bottom},
                  s.TextColour() == 0 ? kWhite : s.TextColour(), align, (f & CTransparentStatic::kDrawVCenter) != 0,
                  (f & CTransparentStatic::kDrawWordBreak) != 0, px);
    }
    for (const CTransparentCheckBox& c : page.CheckBoxes()) {
        if (!c.IsVisible()) continue;
        const auto& r = c.WindowRect();
        // The 14-pixel box is centred in the control's height. Its mark is a square of 14 - 8 = 6
        // pixels, with 4 left free around it.
        const int box = 14, bx = ox + r.left, by = oy + (r.top + r.bottom - box) / 2;
        m_window->FillRect(bx, by, box, box, 0);
        m_window->FillRect(bx + 1, by + 1, box - 2, box - 2, kWhite);
        if (c.GetCheck()) m_window->FillRect(bx + 4, by + 4, box - 8, box - 8, 0);
        DrawField(c.Text(), {bx + box + 6, oy + r.top, ox + r.right, oy + r.bottom}, c.IsEnabled() ? kWhite : kGrey,
                  ZUN::TextAlign::Left, true, false, px);
    }
    // Noted in the loop and drawn after it, because a list painted later would otherwise cover the
    // opened rows.
    const CComboBox* open = nullptr;
    for (const auto& owned : page.Lists()) {
        const CComboBox& l = *owned;
        if (!l.IsVisible()) continue;
        const auto& r = l.WindowRect();
        const int x = ox + r.left, y = oy + r.top, w = r.right - r.left, h = r.bottom - r.top;
        m_window->FillRect(x, y, w, h, 0);
        m_window->FillRect(x + 1, y + 1, w - 2, h - 2, l.IsEnabled() ? kWhite : kLightGrey);
        // A square as wide as the field is high, less the pixel of edge. The chosen text ends 2
        // pixels before it.
        m_window->FillRect(x + w - h, y + 1, h - 1, h - 2, kButtonFace); // the drop-down arrow's place
        if (l.GetCurSel() >= 0)
            DrawField(l.GetLBText(l.GetCurSel()), {x + 4, y, x + w - h - 2, y + h}, l.IsEnabled() ? 0 : kGrey,
                      ZUN::TextAlign::Left, true, false, px);
        if (l.GetDroppedState()) open = &l;
    }
    // The open list lies over everything else of the page.
    if (!open) return;
    for (int i = open->GetTopIndex(); i < open->GetTopIndex() + open->GetShownRows(); ++i) {
        const auto r = open->ItemRect(i);
        const bool selected = i == open->GetCurSel();
        m_window->FillRect(ox + r.left, oy + r.top, r.right - r.left, r.bottom - r.top, selected ? kHighlight : kWhite);
        DrawField(open->GetLBText(i), {ox + r.left + 4, oy + r.top, ox + r.right, oy + r.bottom},
                  selected ? kWhite : 0, ZUN::TextAlign::Left, true, false, px);
    }
    if (!open->HasScrollBar()) return;
    // The scroll bar: its two arrow buttons at the ends, the thumb standing for the rows
    // shown along the trough between them.
    const auto bar = open->ScrollBarRect();
    const int bx = ox + bar.left, by = oy + bar.top, bw = bar.right - bar.left, bh = bar.bottom - bar.top;
    const int arrow = CComboBox::kItemHeight;
    m_window->FillRect(bx, by, bw, bh, kLightGrey);
    m_window->FillRect(bx, by, bw, arrow, kButtonFace);
    m_window->FillRect(bx, by + bh - arrow, bw, arrow, kButtonFace);
    const int trough = bh - 2 * arrow;
    if (trough <= 0) return;
    const int count = open->GetCount();
    // The thumb takes the same share of the trough as the shown rows take of the items, but at
    // least 4 pixels. Ten items in seven rows of 20 give a bar of 140 and a trough of 100, so the
    // thumb is 70. At top index 3 it starts (100 - 70) * 3 / 3 = 30 down and ends with the trough.
    const int thumb = std::max(4, trough * open->GetShownRows() / count);
    const int travel = count - open->GetShownRows();
    const int at = travel > 0 ? (trough - thumb) * open->GetTopIndex() / travel : 0;
    m_window->FillRect(bx + 1, by + arrow + at, bw - 2, thumb, kButtonFace);
}

bool LauncherWindow::ClickPageControls(TabDialogTemplate& page, int x, int y)
{
    if (!page.HasControls()) return false;
    // Clicks come in window coordinates, while the controls' rectangles are relative to the page.
    // The result tells whether a list or check box used the click.
    x -= CLauncherDialog::kPageX;
    y -= CLauncherDialog::kPageY;
    // An open list takes the next click wherever it lands.
    for (const auto& l : page.Lists())
        if (l->GetDroppedState()) {
            // A click on its scroll bar leaves it open, scrolled.
            if (l->OnClick(x, y) == CComboBox::Click::Selected) page.OnListSelected(l->Id());
            // Returned whatever OnClick answered: a click beside the open list closes it and must
            // not also work what lies underneath. Nothing here touches the list again after the
            // page has reacted.
            return true;
        }
    for (const auto& l : page.Lists())
        if (l->OnClick(x, y) == CComboBox::Click::Opened) {
            // The focus call comes first, so a described list has written its text before the page
            // hears that it opened.
            l->OnSetFocus();
            page.OnListOpened(l->Id());
            return true;
        }
    for (CTransparentCheckBox& c : page.CheckBoxes())
        if (c.HitTest(x, y)) {
            // Toggled before the page is told, so OnCheckClicked finds the new state.
            c.SetCheck(!c.GetCheck());
            page.OnCheckClicked(c.Id());
            return true;
        }
    return false;
}

void LauncherWindow::PaintPage()
{
    const int shown = m_dialog.ShownPage();
    if (shown < 0) return;
    TabDialogTemplate& page = m_dialog.PageAt(shown);
    DrawField(page.Caption(),
              {CLauncherDialog::kPageX + 20, CLauncherDialog::kPageY, CLauncherDialog::kWindowWidth - 20,
               CLauncherDialog::kPageY + 36},
              0, ZUN::TextAlign::Left, true, false, ZUN::SkinWindow::kTextPixels);
    if (shown == 0 && m_dialog.LanguagePage().HasFlagButtons())
        for (int i = 0; i < CLanguageSettingsDlg::kLanguageCount; ++i)
            DrawButton(m_dialog.LanguagePage().FlagButton(i), CLauncherDialog::kPageX, CLauncherDialog::kPageY);
    PaintPageControls(page);
}

std::optional<LauncherWindow::Message> LauncherWindow::ShownMessage() const
{
    // Returns a copy, since another thread may change the queue as soon as the lock is released.
    // The front message is the one on show and later ones wait behind it.
    std::lock_guard<std::mutex> lock(m_messageLock);
    if (m_messages.empty()) return std::nullopt;
    return m_messages.front();
}

LauncherWindow::Box LauncherWindow::MessageBox() const
{
    const std::optional<Message> message = ShownMessage();
    if (!message) return {};
    ZUN::SkinWindow& w = *m_window;
    const FittedText text =
        FitText(message->text, kBoxWidth - 2 * kBoxMargin, m_dialog.WindowHeight() / 2, kBoxTextPixels, true,
                [&w](const std::string& t, int px) { return w.TextWidth(t, px); },
                [&w](int px) { return w.LineHeight(px); });
    // The height follows the text: two lines of 18 pixels give 26 + 36 + 36 + 28 + 9 = 135. It is
    // worked out anew at each call, so painting and hit test agree without a stored rectangle.
    const int height = kBoxTitleHeight + 2 * kBoxMargin + int(text.lines.size()) * w.LineHeight(text.pixels) +
                       kOkHeight + kBoxMargin / 2;
    const int left = (m_dialog.WindowWidth() - kBoxWidth) / 2, top = (m_dialog.WindowHeight() - height) / 2;
    return {left, top, left + kBoxWidth, top + height};
}

LauncherWindow::Box LauncherWindow::MessageOkButton() const
{
    const Box box = MessageBox();
    if (box.right == box.left) return {};
    // The button's top lies 9 + 28 + 6 = 43 pixels above the box's bottom. The area PaintMessage
    // leaves for the text is then 8 pixels higher than the measured lines.
    const int left = (box.left + box.right - kOkWidth) / 2, top = box.bottom - kBoxMargin / 2 - kOkHeight - 6;
    return {left, top, left + kOkWidth, top + kOkHeight};
}

void LauncherWindow::PaintMessage(const Message& message)
{
    // Measures the front of the queue again, which is still this message: the handler adds at the
    // back, and the one pop is in HandleMessage, on the thread that paints.
    const Box box = MessageBox();
    const uint32_t bar = message.kind == MessageKind::Error     ? Rgb(150, 24, 24)
                         : message.kind == MessageKind::Warning ? Rgb(160, 110, 0)
                                                                : kHighlight;
    const int w = box.right - box.left, h = box.bottom - box.top;
    m_window->FillRect(box.left, box.top, w, h, kDarkEdge);
    m_window->FillRect(box.left + 1, box.top + 1, w - 2, h - 2, kButtonFace);
    m_window->FillRect(box.left + 1, box.top + 1, w - 2, kBoxTitleHeight - 1, bar);
    DrawField(message.title, {box.left + 10, box.top, box.right - 10, box.top + kBoxTitleHeight}, kWhite,
              ZUN::TextAlign::Left, true, false, kBoxTextPixels);
    const Box ok = MessageOkButton();
    DrawField(message.text,
              {box.left + kBoxMargin, box.top + kBoxTitleHeight + kBoxMargin, box.right - kBoxMargin, ok.top - 4}, 0,
              ZUN::TextAlign::Left, false, true, kBoxTextPixels);
    m_window->FillRect(ok.left, ok.top, ok.right - ok.left, ok.bottom - ok.top, kDarkEdge);
    m_window->FillRect(ok.left + 1, ok.top + 1, ok.right - ok.left - 2, ok.bottom - ok.top - 2, kWhite);
    // The face starts one pixel further in than the white below it, which leaves a light line at
    // the left and top and makes the button look raised.
    m_window->FillRect(ok.left + 2, ok.top + 2, ok.right - ok.left - 3, ok.bottom - ok.top - 3, kButtonFace);
    DrawField("OK", ok, 0, ZUN::TextAlign::Center, true, false, kBoxTextPixels);
}

void LauncherWindow::Paint()
{
    // Cleared before anything is read, so a message that arrives from another thread during the
    // drawing marks the window again and appears with the next paint.
    m_bDirty = false;
    m_fields.clear();
    const int background = Image(m_dialog.Bitmap());
    // Black shows where a background smaller than the window leaves a gap. From here on things are
    // drawn from back to front, the message box last.
    m_window->FillRect(0, 0, m_dialog.WindowWidth(), m_dialog.WindowHeight(), 0);
    for (const CDialogSK::Blit& b : m_dialog.BackgroundBlits()) m_window->DrawImage(background, b.x, b.y, b.width, b.height);
    for (int id : kButtonIds) DrawButton(m_dialog.Button(id), 0, 0);
    PaintPage();
    if (const std::optional<Message> message = ShownMessage()) PaintMessage(*message);
    m_window->SetTitle(m_dialog.Title());
    m_window->Present();
    ++m_iPaints;
}

std::vector<int> LauncherWindow::ButtonLooks()
{
    // Lists picture and caption colour of each button in a fixed order, so that Handle can compare
    // before and after. It has to cover the buttons that HandleDialog passes mouse moves to, or a
    // hover change would go undrawn.
    std::vector<int> looks;
    for (int id : kButtonIds) {
        const CxSkinButton& b = m_dialog.Button(id);
        looks.push_back(b.CurrentBitmap());
        looks.push_back(int(b.CurrentTextColour()));
    }
    if (TabDialogTemplate* page = ShownPageWithControls())
        for (const TabDialogTemplate::PageButton& b : page->Buttons()) {
            looks.push_back(b.button.CurrentBitmap());
            looks.push_back(int(b.button.CurrentTextColour()));
        }
    return looks;
}

void LauncherWindow::Handle(const ZUN::WindowEvent& e)
{
    using T = ZUN::WindowEvent::Type;
    if (e.type == T::None) return;
    if (e.type == T::Redraw) {
        // The frame is kept: the screen only needs it again.
        m_window->Present();
        return;
    }
    if (ShownMessage()) HandleMessage(e);
    else if (e.type == T::MouseMove || e.type == T::MouseLeave) {
        // Only a change of a button's look is worth drawing.
        const std::vector<int> before = ButtonLooks();
        HandleDialog(e);
        // A slider drag does not show in this comparison; DragSlider sets the mark itself.
        if (ButtonLooks() != before) m_bDirty = true;
    } else {
        HandleDialog(e);
        m_bDirty = true;
    }
}

void LauncherWindow::HandleMessage(const ZUN::WindowEvent& e)
{
    // The message box is modal: it takes every key and click until it is confirmed.
    using T = ZUN::WindowEvent::Type;
    using K = ZUN::WindowEvent::Key;
    // Closing the window while a message is up confirms that message and does not end the dialog.
    // A mouse click counts at its release over OK.
    const bool confirmed = e.type == T::Quit ||
                           (e.type == T::KeyDown && (e.key == K::Enter || e.key == K::Space || e.key == K::Escape)) ||
                           (e.type == T::MouseUp && MessageOkButton().Contains(e.x, e.y));
    if (!confirmed) return;
    {
        std::lock_guard<std::mutex> lock(m_messageLock);
        if (!m_messages.empty()) m_messages.pop_front();
    }
    m_bDirty = true;
}

void LauncherWindow::HandleDialog(const ZUN::WindowEvent& e)
{
    using T = ZUN::WindowEvent::Type;
    switch (e.type) {
    case T::Quit:
        m_dialog.OnExit();
        break;
    case T::Text:
        // The answer of Type decides whether the page is told. An edit that is not null also means
        // that m_pFocusedPage is set, so it is used without a test.
        if (TabDialogTemplate::PageEdit* edit = FocusedEdit())
            if (edit->Type(e.text)) m_pFocusedPage->OnEditChanged(edit->id);
        break;
    case T::KeyDown:
        if (e.key == ZUN::WindowEvent::Key::Backspace) {
            if (TabDialogTemplate::PageEdit* edit = FocusedEdit())
                if (edit->Backspace()) m_pFocusedPage->OnEditChanged(edit->id);
            break;
        }
        // The page holding the focus sees Tab first.
        if (e.key == ZUN::WindowEvent::Key::Tab && m_dialog.ShownPage() >= 0 &&
            m_dialog.PageAt(m_dialog.ShownPage()).PreTranslateTab(e.ctrl, e.shift, e.alt))
            break;
        m_dialog.OnKeyDown(KeyOf(e.key));
        break;
    case T::KeyUp:
        m_dialog.OnKeyUp(KeyOf(e.key));
        break;
    case T::MouseMove:
        // A drag takes all moves for itself, also when the mouse leaves the slider, until MouseUp
        // clears m_pDraggedPage.
        if (m_pDraggedPage) {
            DragSlider(e.x);
            break;
        }
        for (int id : kButtonIds) {
            CxSkinButton& b = m_dialog.Button(id);
            const bool over = b.HitTest(e.x, e.y);
            // While a button is held the others hear no moves, so none lights up as the mouse
            // passes over it. The held one gets OnMouseMove(false) when the mouse is off it, which
            // lifts its picture but keeps the press.
            if (m_pCaptured && &b != m_pCaptured) continue;
            if (!over && !m_pCaptured) b.OnMouseLeave();
            else b.OnMouseMove(over);
        }
        if (TabDialogTemplate* page = ShownPageWithControls())
            for (TabDialogTemplate::PageButton& pb : page->Buttons()) {
                CxSkinButton& b = pb.button;
                const bool over = b.HitTest(e.x - CLauncherDialog::kPageX, e.y - CLauncherDialog::kPageY);
                if (m_pCaptured && &b != m_pCaptured) continue;
                if (!over && !m_pCaptured) b.OnMouseLeave();
                else b.OnMouseMove(over);
            }
        break;
    case T::MouseLeave:
        for (int id : kButtonIds) m_dialog.Button(id).OnMouseLeave();
        if (TabDialogTemplate* page = ShownPageWithControls())
            for (TabDialogTemplate::PageButton& b : page->Buttons()) b.button.OnMouseLeave();
        break;
    case T::MouseDown:
        // An open list lies over the buttons and controls under it: the press is its own,
        // and the release (ClickPageControls) picks the item or closes the list.
        if (TabDialogTemplate* page = ShownPageWithControls())
            for (const auto& l : page->Lists())
                if (l->GetDroppedState()) return;
        for (int id : kButtonIds) {
            CxSkinButton& b = m_dialog.Button(id);
            if (b.IsVisible() && b.IsEnabled() && b.HitTest(e.x, e.y)) {
                b.OnLButtonDown();
                // m_pCapturedPage stays null for these buttons; by that MouseUp tells them from a
                // page's.
                m_pCaptured = &b;
                return;
            }
        }
        if (TabDialogTemplate* page = ShownPageWithControls()) {
            // The hit tests below need current controls. After it the edit loses the focus unless
            // the press lands on one; a press on the dialog's own buttons has already returned and
            // leaves the focus alone.
            page->UpdateControls();
            m_pFocusedPage = nullptr;
            for (TabDialogTemplate::PageEdit& ed : page->Edits())
                if (ed.rect.Contains(e.x - CLauncherDialog::kPageX, e.y - CLauncherDialog::kPageY)) {
                    // The edit takes the keyboard's characters until a click elsewhere.
                    m_pFocusedPage = page;
                    m_iFocusedEdit = ed.id;
                    return;
                }
            for (TabDialogTemplate::PageSlider& s : page->Sliders())
                if (s.enabled && s.rect.Contains(e.x - CLauncherDialog::kPageX, e.y - CLauncherDialog::kPageY)) {
                    m_pDraggedPage = page;
                    m_iDraggedSlider = s.id;
                    // Moves the thumb to the mouse at the press, without waiting for the first
                    // move.
                    DragSlider(e.x);
                    return;
                }
            for (TabDialogTemplate::PageButton& b : page->Buttons())
                if (b.button.IsVisible() && b.button.IsEnabled() &&
                    b.button.HitTest(e.x - CLauncherDialog::kPageX, e.y - CLauncherDialog::kPageY)) {
                    b.button.OnLButtonDown();
                    // Used again at the release, with paints and their UpdateControls in between,
                    // so the page must leave its button objects in place. The id is kept as well
                    // because the page is told of the click by id.
                    m_pCaptured = &b.button;
                    m_pCapturedPage = page;
                    m_iCapturedId = b.id;
                    return;
                }
        }
        break;
    case T::MouseUp: {
        if (m_pDraggedPage) {
            // The release itself gives the last position. Whatever else lies under the mouse gets
            // no click from it.
            DragSlider(e.x);
            m_pDraggedPage = nullptr;
            return;
        }
        if (m_pCaptured && m_pCapturedPage) {
            // A page's button: the page hears the click in its own coordinates.
            CxSkinButton* b = m_pCaptured;
            TabDialogTemplate* page = m_pCapturedPage;
            // Cleared before the page reacts, so its handler starts with no button held.
            m_pCaptured = nullptr;
            m_pCapturedPage = nullptr;
            if (b->OnLButtonUp(b->HitTest(e.x - CLauncherDialog::kPageX, e.y - CLauncherDialog::kPageY)))
                page->OnButtonClicked(m_iCapturedId);
            return;
        }
        if (m_pCaptured) {
            CxSkinButton* b = m_pCaptured;
            // Only the button's address is known here, so its id is found by comparing against the
            // list. A release off the button makes OnLButtonUp return false, and no command is
            // sent.
            m_pCaptured = nullptr;
            if (b->OnLButtonUp(b->HitTest(e.x, e.y)))
                for (int id : kButtonIds)
                    if (&m_dialog.Button(id) == b) m_dialog.OnCommand(id);
            // A page button keeps its pushed look while its page shows.
            m_dialog.OnPageButton(m_dialog.CurrentPageButton());
            return;
        }
        // Reached when nothing was held: flags, lists and check boxes take no capture and act on
        // the release alone.
        if (m_dialog.ShownPage() == 0) {
            CLanguageSettingsDlg& language = m_dialog.LanguagePage();
            if (const int flag = language.FlagAt(e.x - CLauncherDialog::kPageX, e.y - CLauncherDialog::kPageY))
                language.OnLanguageClicked(flag);
        }
        if (m_dialog.ShownPage() >= 0) ClickPageControls(m_dialog.PageAt(m_dialog.ShownPage()), e.x, e.y);
        break;
    }
    default:
        break;
    }
}

// A result that is not null promises that m_pFocusedPage is set and in front. Changing pages does
// not clear the focus, so the edit hears the keys again once its page is back.
TabDialogTemplate::PageEdit* LauncherWindow::FocusedEdit()
{
    // Only while its page is in front: another page's edit hears no keys.
    if (!m_pFocusedPage || m_pFocusedPage != ShownPageWithControls()) return nullptr;
    m_pFocusedPage->UpdateControls();
    return m_pFocusedPage->Edit(m_iFocusedEdit);
}

void LauncherWindow::DragSlider(int windowX)
{
    if (!m_pDraggedPage) return;
    TabDialogTemplate::PageSlider* slider = m_pDraggedPage->Slider(m_iDraggedSlider);
    if (!slider) return;
    const std::optional<BitmapSize> thumb = LauncherBitmapSize(slider->look.ThumbBitmap());
    const int position = slider->PositionAt(windowX - CLauncherDialog::kPageX, thumb ? thumb->width : 0);
    // Many moves end at the same position; leaving here spares the page a call and the window a
    // paint.
    if (position == slider->position) return;
    slider->position = position;
    m_pDraggedPage->OnSliderMoved(slider->id, position);
    m_bDirty = true;
}

TabDialogTemplate* LauncherWindow::ShownPageWithControls()
{
    const int shown = m_dialog.ShownPage();
    if (shown < 0) return nullptr;
    TabDialogTemplate& page = m_dialog.PageAt(shown);
    return page.HasControls() ? &page : nullptr;
}

int LauncherWindow::RunPageTimers(int timeoutMs)
{
    // Read once, so all timers of this pass are judged by the same moment. The result is how long
    // the event wait may last: timeoutMs, or less if a timer is due sooner.
    const auto now = std::chrono::steady_clock::now();
    auto wait = std::chrono::milliseconds(timeoutMs);
    for (int i = 0; i < m_dialog.PageCount(); ++i) {
        TabDialogTemplate& page = m_dialog.PageAt(i);
        // A page's timers run while it is in front, as its window's would; behind, they keep
        // the idle launcher asleep and start a whole period after the page comes back.
        const bool shown = i == m_dialog.ShownPage();
        for (const TabDialogTemplate::Timer& t : page.Timers()) {
            if (!shown) m_timerDue.erase({&page, t.id});
            if (t.periodMs <= 0 || !shown) continue;
            const auto period = std::chrono::milliseconds(t.periodMs);
            // A timer met for the first time gets a due time and does not fire yet. With a period
            // of 100 and first met at 0 it is due at 100; if the next pass comes at 350, it fires
            // once and is due again at 450.
            auto [it, fresh] = m_timerDue.try_emplace({&page, t.id}, now + period);
            if (!fresh && now >= it->second) {
                // A late turn fires once and the next one is a period from now, as a
                // window timer does.
                it->second = now + period;
                ++m_iTimerTurns;
                page.OnTimer(t.id);
                // A level meter on the page in front that moved is worth drawing.
                if (&page == ShownPageWithControls()) {
                    // UpdateControls carries the new level into the meters, so the levels are
                    // noted before it and compared after it. A meter that stands still costs no
                    // paint.
                    std::vector<int> before;
                    for (const TabDialogTemplate::PageMeter& m : page.Meters()) before.push_back(m.level);
                    page.UpdateControls();
                    for (size_t k = 0; k < before.size(); ++k)
                        if (page.Meters()[k].level != before[k]) m_bDirty = true;
                }
            }
            // Cut to whole milliseconds, the wait may end slightly early; the timer is then not
            // due yet, and the next pass waits for the rest.
            wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(it->second - now));
        }
    }
    return int(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

bool LauncherWindow::Step(int timeoutMs)
{
    // The system asked the program to end (SIGTERM, SIGINT, noted by a program that catches
    // them): the dialog ends as its EXIT does, nothing saved, whatever it shows. Its waits
    // last a quarter of a second at most, so the note is seen within one.
    if (ZUN::EndSignals::Received()) {
        m_dialog.OnExit();
        return false;
    }
    // A dialog that has ended keeps its window until the last message is confirmed, so what it
    // reported on the way out can be read.
    if (m_dialog.EndResult() != 0 && !ShownMessage()) return false;
    // A finished account check shows its outcome on this thread.
    if (m_dialog.NetworkPage().PumpAccountCheck()) m_bDirty = true;
    // Timers go before the paint, so a meter they moved is drawn in this same step. The paint goes
    // before the wait, which may sleep for its full time.
    const int wait = RunPageTimers(timeoutMs);
    if (m_bDirty) Paint();
    ZUN::WindowEvent event;
    // One event a step: what it changed is drawn, and the end of the dialog noticed, before the
    // next one is taken.
    if (m_window->WaitEvent(event, wait)) Handle(event);
    return true;
}

int LauncherWindow::Run()
{
    while (Step(kIdleWaitMs)) {
    }
    const int result = m_dialog.EndResult();
    m_window->Close();
    // The switch is shared by the whole process and described the window that has just closed.
    CDialogSK::SetShapedWindowsAvailable(false);
    return result;
}

std::optional<int> RunLauncherWindow(CLauncherDialog& dialog, const LaunchOptions& options)
{
    // An empty result stands for having no display and for nothing else; the other ways out of
    // this function return a number.
    if (!ZUN::SkinWindow::DisplayAvailable()) {
        // A display variable set to nothing looks like a display and names none: said, so that
        // a run that shows no window is not taken for one waiting on an invisible one.
        auto empty = [](const char* variable) {
            // getenv gives null for a variable that is not set and an empty string for one set to
            // nothing; the second case alone is reported.
            const char* value = std::getenv(variable);
            return value && !*value;
        };
        const char* variable = empty("DISPLAY") ? "DISPLAY" : empty("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : nullptr;
        if (variable)
            ShowMessageBox(std::string(variable) +
                               " is set but empty, which names no display: the launcher opens no window and the "
                               "settings are used as they stand",
                           MessageKind::Warning);
        return std::nullopt;
    }
    // What the dialog says while it opens is shown once the window is there.
    LauncherWindow window(dialog);
    // Opening may already decide the outcome, and its result is then returned with no window
    // shown. The LauncherWindow is built before this call because its constructor installs the
    // handler that queues the messages.
    if (const std::optional<int> ended = dialog.OpenWithOptions(options)) return ended;
    std::string error;
    if (!window.Open(&error)) {
        // The dialog is open already: go on as the run without a window would.
        ShowMessageBox("The launcher window cannot open (" + error + "); the settings are used as they stand",
                       MessageKind::Warning);
        // Tested before OnOK, so a second instance ends here and does not go on with the settings.
        if (dialog.AnotherInstanceRuns()) return CLauncherDialog::kResultAnotherInstance;
        return dialog.OnOK();
    }
    return window.Run();
}

} // namespace Startdeck
