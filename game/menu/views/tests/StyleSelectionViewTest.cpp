// The driving-style page's box: the highlighted style drawn on the face the controller
// names, a face past the two changing none; each page data asks for the welcome text.
#include "game/menu/views/StyleSelectionView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dataviews/VehicleRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/ActionController.h"

namespace style_selection_view_test {

struct Controller {
    // The part before the slash is the name under which the test inserts the style list into the
    // context; the part after it is the list inside that record.
    const char* MenuBarQuery = "Controller.StylesList/Style";
    int32_t CurrentStyle = 0;
    int32_t DrawingFace = 0;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "style_selection_view_test::Controller")
{
    c.Member("MenuBarQuery", &Controller::MenuBarQuery);
    c.Member("CurrentStyle", &Controller::CurrentStyle);
    c.Member("DrawingFace", &Controller::DrawingFace);
}

std::u16string Literal(const Widgets::Label* label)
{
    // A missing label and a label without text both read as "", so an expected empty title doesn't
    // prove that the label exists.
    const char16_t* text = label ? label->GetText().GetRawText(nullptr) : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

Widgets::Widget* Face(const char* name)
{
    auto* face = MemNew<Widgets::Widget>(name);
    face->AddChild(MemNew<Widgets::Bitmap>("IMG_preview01"));
    face->AddChild(MemNew<Widgets::Label>("TXT_title"));
    face->AddChild(MemNew<Widgets::Label>("TXT_info"));
    return face;
}

// The page's events as its controller gets them.
struct Events : Widgets::IActionController {
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& /*sender*/) override
    {
        names.emplace_back(name);
        // A value that is no text is stored as "", which keeps texts as long as names: the same
        // index in both is the same event.
        texts.emplace_back(value.IsText() ? value.GetString().c_str() : "");
    }
    std::vector<std::string> names;
    std::vector<std::string> texts;
};

} // namespace style_selection_view_test


TEST(StyleSelectionView, TheHighlightedStyleIsDrawnOnTheFaceTheControllerNames)
{
    style_selection_view_test::Controller controller;
    style_selection_view_test::Events events;
    DataView::StyleList styles;
    for (const char16_t* name : {u"Amateur", u"Club", u"Expert"}) {
        DataView::Style* style = styles.Style.EmplaceBack();
        style->Name.SetText(std::u16string_view(name));
        // Name and description get the same text, so one expected string per face serves for both
        // its title and its info label.
        style->Description.SetText(std::u16string_view(name));
    }
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller", &controller);
    context.InsertObject("Controller.StylesList", &styles);
    Widgets::View page{nullptr, "StyleSel", nullptr};
    auto* box = MemNew<StyleSelectionView>(nullptr, "StyleBox", &page);
    box->AddWidget(style_selection_view_test::Face("MOV_3D_03"));
    box->AddWidget(style_selection_view_test::Face("MOV_3D_04"));
    page.AddChildView(box);
    // Data and events both pass through the page: it is the page that receives the context below
    // and the page that has the controller, while the box is just its child.
    page.SetController(&events);
    box->OnShow();

    // The steps build on each other, since the box is kept between them. Step two writes Expert on
    // face 1 and leaves Amateur on face 0; step three replaces that with Club. In the last two
    // steps either the face (2) or the style (7 of three) is out of range, so texts and drawn face
    // must stay as step three left them.
    struct Step {
        int32_t style, face;
        int32_t drawn;              // the face drawn last afterwards
        const char16_t* titles[2]; // the two faces' titles afterwards
    } steps[] = {{0, 0, 0, {u"Amateur", u""}},
                 {2, 1, 1, {u"Amateur", u"Expert"}},
                 {1, 0, 0, {u"Club", u"Expert"}},
                 {0, 2, 0, {u"Club", u"Expert"}},  // no such face
                 {7, 1, 0, {u"Club", u"Expert"}}}; // no such style
    for (const Step& step : steps) {
        // Style and face as two digits: style 2 on face 1 is traced as 21.
        SCOPED_TRACE(step.style * 10 + step.face);
        events.names.clear();
        events.texts.clear();
        controller.CurrentStyle = step.style;
        controller.DrawingFace = step.face;
        page.ReceiveData(&context);
        EXPECT_EQ(box->GetDrawnFace(), step.drawn);
        for (int f = 0; f < StyleSelectionView::kFaces; ++f) {
            EXPECT_EQ(style_selection_view_test::Literal(box->GetFace(f).title), step.titles[f]) << f;
            EXPECT_EQ(style_selection_view_test::Literal(box->GetFace(f).info), step.titles[f]) << f;
            // One description at a time: only the face drawn last shows.
            EXPECT_EQ(box->GetFace(f).clip->IsVisible(), f == step.drawn) << f;
        }
        // Exactly one request is sent for each page data, even in the steps that draw nothing. The
        // check stops the test on failure because texts[0] is read next.
        ASSERT_EQ(events.names, std::vector<std::string>{"DESCRIPTION_CHANGED_REQUEST"});
        EXPECT_EQ(events.texts[0], "SCROLL_BAR_WELCOME_TEXT");
    }
    // Takes the recorder off the page before the locals are destroyed, so nothing is sent to it
    // while the page is torn down.
    page.SetController(nullptr);
}
