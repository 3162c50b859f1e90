// The launcher's window: painting the dialog's model and feeding it the user's input.
#include "startdeck/ui/LauncherWindow.h"

#include "startdeck/core/LaunchOptions.h"
#include "startdeck/core/MessageBox.h"

#include "platform/engine/DevicesInfo.h"
#include "platform/window/SkinWindow.h"

#include <functional>

namespace Startdeck {

namespace {

constexpr int kPageWidth = CLauncherDialog::kWindowWidth - CLauncherDialog::kPageX;
constexpr int kLineHeight = 26;
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
// The skinned dialog repaints on its 33 ms timer.
constexpr int kFrameMs = 33;

bool Inside(const CxSkinButton::Rect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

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

struct LauncherWindow::Hit {
    CxSkinButton::Rect rect;
    std::string text;
    uint32_t colour;
    std::function<void()> action; // none for a plain text
};

LauncherWindow::LauncherWindow(CLauncherDialog& dialog) : m_dialog(dialog), m_window(std::make_unique<ZUN::SkinWindow>()) {}

LauncherWindow::~LauncherWindow() = default;

std::string LauncherWindow::Text(const char* id) const { return m_dialog.Text(id); }

bool LauncherWindow::Open(std::string* error)
{
    size_t size = 0;
    const uint8_t* shape = EmbeddedBitmap(m_dialog.Bitmap(), &size);
    if (!m_window->Open(m_dialog.Title(), m_dialog.WindowWidth(), m_dialog.WindowHeight(),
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

void LauncherWindow::DrawButton(const CxSkinButton& b)
{
    if (!b.IsVisible()) return;
    const CxSkinButton::Rect& r = b.WindowRect();
    const int bitmap = b.CurrentBitmap();
    if (bitmap != 0) m_window->DrawImage(Image(bitmap), r.left, r.top, r.Width(), r.Height());
    else m_window->FillRect(r.left, r.top, r.Width(), r.Height(), Rgb(212, 208, 200)); // button face
    const CxSkinButton::Rect t = b.TextRect();
    m_window->DrawText(b.Caption(), r.left + t.left, r.top + t.top, r.left + t.right, r.top + t.bottom,
                       b.CurrentTextColour(),
                       b.TextFormat() & CxSkinButton::kTextCenter ? ZUN::TextAlign::Center : ZUN::TextAlign::Left);
}

std::vector<LauncherWindow::Hit> LauncherWindow::PageHits() const
{
    std::vector<Hit> hits;
    const int x = CLauncherDialog::kPageX + 20;
    int y = CLauncherDialog::kPageY + 40;
    auto line = [&](std::string text, uint32_t colour, std::function<void()> action = {}) {
        hits.push_back({{x, y, x + kPageWidth - 40, y + kLineHeight}, std::move(text), colour, std::move(action)});
        y += kLineHeight;
    };
    auto box = [](bool on) { return std::string(on ? "[x] " : "[ ] "); };
    CLauncherDialog& d = m_dialog;
    switch (d.ShownPage()) {
    case 1: { // video
        CVideoSettingsDlg& v = d.VideoPage();
        const auto* devices = d.Devices();
        if (devices && v.AdapterIndex() < int(devices->m_vVideoAdapters.size()))
            line(Text("DEVICESDESCRIPTION") + ": " +
                     std::string(devices->m_vVideoAdapters[size_t(v.AdapterIndex())].m_szDescription.c_str()),
                 kWhite);
        // Clicking the size or the rate steps to the next one the adapter offers.
        line(Text("RESOLUTIONS") + ": " + std::to_string(v.Width()) + "x" + std::to_string(v.Height()), kWhite, [&v] {
            const auto& e = v.Entries();
            for (size_t i = 0; i < e.size(); ++i)
                if (e[i].width == v.Width() && e[i].height == v.Height()) {
                    v.SelectEntry(int((i + 1) % e.size()));
                    return;
                }
        });
        const std::vector<std::string> rates = v.RateTexts();
        const int rate = v.SelectedRateIndex();
        line(Text("REFRESHES") + ": " + (rate >= 0 && rate < int(rates.size()) ? rates[size_t(rate)] : ""), kWhite);
        line(box(v.MultisampleQuality() != 0) + "FSAA *", kWhite, [&v] { v.SetAntialias(v.MultisampleQuality() == 0); });
        line(box(v.IsWindowed()) + Text("WINDOWED"), kWhite, [&v] { v.SetWindowed(!v.IsWindowed()); });
        if (v.IsPhotoWarningShown()) line(Text("PHOTO_DISABLED"), kRed);
        break;
    }
    case 3: { // graphics
        CGraphicSettingsDlg& g = d.GraphicsPage();
        using S = CGraphicSettingsDlg::Switch;
        const std::pair<S, const char*> shown[] = {{S::Particles, "PARTICLES"},
                                                   {S::DynamicShadows, "DYNSHADOWS"},
                                                   {S::MotionBlur, "BLUR"},
                                                   {S::HiResTextures, "HIRESTEXTURES"}};
        for (const auto& [s, id] : shown) line(box(g.IsChecked(s)) + Text(id), kWhite, [&g, s = s] { g.OnSwitchClicked(s); });
        if (g.IsPhotoWarningShown()) line(Text("PHOTO_DISABLED"), kRed);
        break;
    }
    default:
        break;
    }
    return hits;
}

void LauncherWindow::PaintPage()
{
    const int shown = m_dialog.ShownPage();
    if (shown < 0) return;
    TabDialogTemplate& page = m_dialog.PageAt(shown);
    m_window->DrawText(page.Caption(), CLauncherDialog::kPageX + 20, CLauncherDialog::kPageY,
                       CLauncherDialog::kWindowWidth - 20, CLauncherDialog::kPageY + 36, 0, ZUN::TextAlign::Left);
    if (shown == 0) {
        CLanguageSettingsDlg& language = m_dialog.LanguagePage();
        for (int i = 0; i < CLanguageSettingsDlg::kLanguageCount; ++i) {
            const auto r = CLanguageSettingsDlg::FlagRect(i, kPageWidth, 112, 231);
            m_window->DrawImage(Image(language.FlagBitmap(i)), CLauncherDialog::kPageX + r.left,
                                CLauncherDialog::kPageY + r.top, r.right - r.left, r.bottom - r.top);
        }
    }
    for (const Hit& h : PageHits())
        m_window->DrawText(h.text, h.rect.left, h.rect.top, h.rect.right, h.rect.bottom, h.colour, ZUN::TextAlign::Left);
}

void LauncherWindow::Paint()
{
    const int background = Image(m_dialog.Bitmap());
    m_window->FillRect(0, 0, m_dialog.WindowWidth(), m_dialog.WindowHeight(), 0);
    for (const CDialogSK::Blit& b : m_dialog.BackgroundBlits()) m_window->DrawImage(background, b.x, b.y, b.width, b.height);
    for (int id : kButtonIds) DrawButton(m_dialog.Button(id));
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
        m_dialog.OnKeyDown(KeyOf(e.key));
        break;
    case T::KeyUp:
        m_dialog.OnKeyUp(KeyOf(e.key));
        break;
    case T::MouseMove:
        for (int id : kButtonIds) {
            CxSkinButton& b = m_dialog.Button(id);
            const bool over = Inside(b.WindowRect(), e.x, e.y);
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
            if (b.IsVisible() && b.IsEnabled() && Inside(b.WindowRect(), e.x, e.y)) {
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
            if (b->OnLButtonUp(Inside(b->WindowRect(), e.x, e.y)))
                for (int id : kButtonIds)
                    if (&m_dialog.Button(id) == b) m_dialog.OnCommand(id);
            // A page button keeps its pushed look while its page shows.
            m_dialog.OnPageButton(m_dialog.CurrentPageButton());
            return;
        }
        if (m_dialog.ShownPage() == 0) {
            for (int i = 0; i < CLanguageSettingsDlg::kLanguageCount; ++i) {
                const auto r = CLanguageSettingsDlg::FlagRect(i, kPageWidth, 112, 231);
                const CxSkinButton::Rect flag{CLauncherDialog::kPageX + r.left, CLauncherDialog::kPageY + r.top,
                                              CLauncherDialog::kPageX + r.right, CLauncherDialog::kPageY + r.bottom};
                if (Inside(flag, e.x, e.y)) m_dialog.LanguagePage().OnLanguageClicked(CLanguageSettingsDlg::kFirstFlagId + i);
            }
        }
        for (const Hit& h : PageHits())
            if (h.action && Inside(h.rect, e.x, e.y)) {
                h.action();
                break;
            }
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
