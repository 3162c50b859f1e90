// The launcher's window: painting the dialog's model and feeding it the user's input.
#include "startdeck/ui/LauncherWindow.h"

#include "startdeck/core/LaunchOptions.h"
#include "startdeck/core/MessageBox.h"

#include "platform/window/SkinWindow.h"

namespace Startdeck {

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
// Every page's caption static, drawn with the page's caption.
constexpr int kCaptionId = 1087;
constexpr uint32_t kGrey = Rgb(128, 128, 128);
constexpr uint32_t kLightGrey = Rgb(200, 200, 200);
constexpr uint32_t kButtonFace = Rgb(212, 208, 200);
constexpr uint32_t kHighlight = Rgb(10, 36, 106);
// The skinned dialog repaints on its 33 ms timer.
constexpr int kFrameMs = 33;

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

constexpr int kButtonIds[] = {CLauncherDialog::kExit,          CLauncherDialog::kDefault,
                              CLauncherDialog::kPlay,          CLauncherDialog::kUpdates,
                              CLauncherDialog::kLanguageButton, CLauncherDialog::kVideoButton,
                              CLauncherDialog::kGraphicsButton, CLauncherDialog::kAudioButton,
                              CLauncherDialog::kNetworkButton};

} // namespace

LauncherWindow::LauncherWindow(CLauncherDialog& dialog) : m_dialog(dialog), m_window(std::make_unique<ZUN::SkinWindow>()) {}

LauncherWindow::~LauncherWindow() = default;


bool LauncherWindow::Open(std::string* error)
{
    size_t size = 0;
    const uint8_t* shape = EmbeddedBitmap(m_dialog.Bitmap(), &size);
    if (!m_window->Open(m_dialog.Title(), 0, 0, m_dialog.WindowWidth(), m_dialog.WindowHeight(),
                        shape, size, kColourKey, error))
        return false;
    CDialogSK::SetShapedWindowsAvailable(m_window->IsShaped());
    m_dialog.SetTransparentColor(kColourKey, true);
    return true;
}

int LauncherWindow::Image(int bitmapId)
{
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
    auto it = m_pixels.find(bitmapId);
    if (it == m_pixels.end()) it = m_pixels.emplace(bitmapId, LauncherBitmapPixels(bitmapId)).first;
    return it->second;
}

void LauncherWindow::DrawButton(const CxSkinButton& b, int originX, int originY)
{
    if (!b.IsVisible()) return;
    const CxSkinButton::Rect& r = b.WindowRect();
    const int x = originX + r.left, y = originY + r.top;
    const int bitmap = b.CurrentBitmap();
    const std::optional<BitmapSize> size = LauncherBitmapSize(bitmap);
    const std::optional<BitmapSize> maskSize = LauncherBitmapSize(b.MaskBitmap());
    if (size && (maskSize || b.DrawMode() != 1)) {
        // Drawn here over what lies under the button, so that the mask's white shows it.
        std::vector<uint32_t> canvas;
        m_window->ReadPixels(x, y, r.Width(), r.Height(), canvas);
        const CxSkinButton::Image image{&Pixels(bitmap), size->width, size->height};
        CxSkinButton::Image mask;
        if (maskSize) mask = {&Pixels(b.MaskBitmap()), maskSize->width, maskSize->height};
        CxSkinButton::DrawBitmap(canvas, r.Width(), r.Height(), image, maskSize ? &mask : nullptr, b.DrawMode());
        m_window->WritePixels(x, y, r.Width(), r.Height(), canvas);
    } else if (size) {
        m_window->DrawImage(Image(bitmap), x, y, r.Width(), r.Height());
    } else {
        m_window->FillRect(x, y, r.Width(), r.Height(), kButtonFace);
    }
    const CxSkinButton::Rect t = b.TextRect();
    m_window->DrawText(b.Caption(), x + t.left, y + t.top, x + t.right, y + t.bottom, b.CurrentTextColour(),
                       b.TextFormat() & CxSkinButton::kTextCenter ? ZUN::TextAlign::Center : ZUN::TextAlign::Left);
}

void LauncherWindow::PaintPageControls(TabDialogTemplate& page)
{
    if (!page.HasControls()) return;
    page.UpdateControls();
    const int ox = CLauncherDialog::kPageX, oy = CLauncherDialog::kPageY;
    for (const CTransparentStatic& s : page.Statics()) {
        if (!s.IsVisible() || s.Id() == kCaptionId) continue; // drawn with the page
        const uint32_t f = s.Format();
        const ZUN::TextAlign align = f & CTransparentStatic::kDrawCenter  ? ZUN::TextAlign::Center
                                     : f & CTransparentStatic::kDrawRight ? ZUN::TextAlign::Right
                                                                          : ZUN::TextAlign::Left;
        const auto& r = s.WindowRect();
        // Our skin is dark where the texts stand: what a page leaves black is drawn light.
        m_window->DrawText(s.Text(), ox + r.left, oy + r.top, ox + r.right, oy + r.bottom,
                           s.TextColour() == 0 ? kWhite : s.TextColour(), align, (f & CTransparentStatic::kDrawVCenter) != 0);
    }
    for (const CTransparentCheckBox& c : page.CheckBoxes()) {
        if (!c.IsVisible()) continue;
        const auto& r = c.WindowRect();
        const int box = 14, bx = ox + r.left, by = oy + (r.top + r.bottom - box) / 2;
        m_window->FillRect(bx, by, box, box, 0);
        m_window->FillRect(bx + 1, by + 1, box - 2, box - 2, kWhite);
        if (c.GetCheck()) m_window->FillRect(bx + 4, by + 4, box - 8, box - 8, 0);
        m_window->DrawText(c.Text(), bx + box + 6, oy + r.top, ox + r.right, oy + r.bottom,
                           c.IsEnabled() ? kWhite : kGrey, ZUN::TextAlign::Left);
    }
    const CComboBox* open = nullptr;
    for (const CComboBox& l : page.Lists()) {
        if (!l.IsVisible()) continue;
        const auto& r = l.WindowRect();
        const int x = ox + r.left, y = oy + r.top, w = r.right - r.left, h = r.bottom - r.top;
        m_window->FillRect(x, y, w, h, 0);
        m_window->FillRect(x + 1, y + 1, w - 2, h - 2, l.IsEnabled() ? kWhite : kLightGrey);
        m_window->FillRect(x + w - h, y + 1, h - 1, h - 2, kButtonFace); // the drop-down arrow's place
        if (l.GetCurSel() >= 0)
            m_window->DrawText(l.GetLBText(l.GetCurSel()), x + 4, y, x + w - h - 2, y + h, l.IsEnabled() ? 0 : kGrey,
                               ZUN::TextAlign::Left);
        if (l.GetDroppedState()) open = &l;
    }
    // The open list lies over everything else of the page.
    if (open)
        for (int i = 0; i < open->GetCount(); ++i) {
            const auto r = open->ItemRect(i);
            const bool selected = i == open->GetCurSel();
            m_window->FillRect(ox + r.left, oy + r.top, r.right - r.left, r.bottom - r.top, selected ? kHighlight : kWhite);
            m_window->DrawText(open->GetLBText(i), ox + r.left + 4, oy + r.top, ox + r.right, oy + r.bottom,
                               selected ? kWhite : 0, ZUN::TextAlign::Left);
        }
}

bool LauncherWindow::ClickPageControls(TabDialogTemplate& page, int x, int y)
{
    if (!page.HasControls()) return false;
    x -= CLauncherDialog::kPageX;
    y -= CLauncherDialog::kPageY;
    // An open list takes the next click wherever it lands.
    for (CComboBox& l : page.Lists())
        if (l.GetDroppedState()) {
            if (l.OnClick(x, y) == CComboBox::Click::Selected) page.OnListSelected(l.Id());
            return true;
        }
    for (CComboBox& l : page.Lists())
        if (l.OnClick(x, y) == CComboBox::Click::Opened) {
            page.OnListOpened(l.Id());
            return true;
        }
    for (CTransparentCheckBox& c : page.CheckBoxes())
        if (c.HitTest(x, y)) {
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
    m_window->DrawText(page.Caption(), CLauncherDialog::kPageX + 20, CLauncherDialog::kPageY,
                       CLauncherDialog::kWindowWidth - 20, CLauncherDialog::kPageY + 36, 0, ZUN::TextAlign::Left);
    if (shown == 0 && m_dialog.LanguagePage().HasFlagButtons())
        for (int i = 0; i < CLanguageSettingsDlg::kLanguageCount; ++i)
            DrawButton(m_dialog.LanguagePage().FlagButton(i), CLauncherDialog::kPageX, CLauncherDialog::kPageY);
    PaintPageControls(page);
}

void LauncherWindow::Paint()
{
    const int background = Image(m_dialog.Bitmap());
    m_window->FillRect(0, 0, m_dialog.WindowWidth(), m_dialog.WindowHeight(), 0);
    for (const CDialogSK::Blit& b : m_dialog.BackgroundBlits()) m_window->DrawImage(background, b.x, b.y, b.width, b.height);
    for (int id : kButtonIds) DrawButton(m_dialog.Button(id), 0, 0);
    PaintPage();
    m_window->Present();
}

void LauncherWindow::Handle(const ZUN::WindowEvent& e)
{
    using T = ZUN::WindowEvent::Type;
    switch (e.type) {
    case T::Quit:
        m_dialog.OnExit();
        break;
    case T::KeyDown:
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
        for (int id : kButtonIds) {
            CxSkinButton& b = m_dialog.Button(id);
            const bool over = b.HitTest(e.x, e.y);
            if (m_pCaptured && &b != m_pCaptured) continue;
            if (!over && !m_pCaptured) b.OnMouseLeave();
            else b.OnMouseMove(over);
        }
        break;
    case T::MouseLeave:
        for (int id : kButtonIds) m_dialog.Button(id).OnMouseLeave();
        break;
    case T::MouseDown:
        for (int id : kButtonIds) {
            CxSkinButton& b = m_dialog.Button(id);
            if (b.IsVisible() && b.IsEnabled() && b.HitTest(e.x, e.y)) {
                b.OnLButtonDown();
                m_pCaptured = &b;
                return;
            }
        }
        break;
    case T::MouseUp: {
        if (m_pCaptured) {
            CxSkinButton* b = m_pCaptured;
            m_pCaptured = nullptr;
            if (b->OnLButtonUp(b->HitTest(e.x, e.y)))
                for (int id : kButtonIds)
                    if (&m_dialog.Button(id) == b) m_dialog.OnCommand(id);
            // A page button keeps its pushed look while its page shows.
            m_dialog.OnPageButton(m_dialog.CurrentPageButton());
            return;
        }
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

int LauncherWindow::Run()
{
    while (m_dialog.EndResult() == 0) {
        m_window->SetTitle(m_dialog.Title());
        Paint();
        ZUN::WindowEvent event;
        if (m_window->WaitEvent(event, kFrameMs)) Handle(event);
    }
    const int result = m_dialog.EndResult();
    m_window->Close();
    CDialogSK::SetShapedWindowsAvailable(false);
    return result;
}

std::optional<int> RunLauncherWindow(CLauncherDialog& dialog, const LaunchOptions& options)
{
    if (!ZUN::SkinWindow::DisplayAvailable()) return std::nullopt;
    if (const std::optional<int> ended = dialog.OpenWithOptions(options)) return ended;
    LauncherWindow window(dialog);
    std::string error;
    if (!window.Open(&error)) {
        // The dialog is open already: go on as the run without a window would.
        ShowMessageBox("The launcher window cannot open (" + error + "); the settings are used as they stand",
                       MessageKind::Warning);
        return dialog.OnOK();
    }
    return window.Run();
}

} // namespace Startdeck
