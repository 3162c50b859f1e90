// The sample's career pre-race and programme contents as the game builds them: each label
// of their pages shows the text of its data view's property, and follows it when it
// changes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/dataviews/CareerPreRaceDataView.h"
#include "game/dataviews/CareerRaceProgramDataView.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"
#include "libs/xmllib/XmlMng.h"

namespace career_content_labels_test {

// Reads a sample file whole, in binary so that its bytes arrive unaltered. A file that cannot be
// opened yields an empty string and no error, which is why LoadPages checks for emptiness before
// it goes on.
std::string SampleText(const std::string& relative)
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The two contents' data views, as the layer manager keeps them.
class DataViews : public Widgets::Descriptors::IDataViewSource {
public:
    // Hands out the address of a member, so the fixture keeps ownership and both models stay the
    // same objects across pages. That lets the test set a property on a view and see it on a
    // label.
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerPreRaceDataView::ClassId())) return &preRace;
        if (classId.IsEqual(DataView::CareerRaceProgramDataView::ClassId())) return &programme;
        return nullptr;
    }
    DataView::CareerPreRaceDataView preRace;
    DataView::CareerRaceProgramDataView programme;
};

// Widens each char to one UTF-16 unit without decoding, so it holds for plain ASCII text only,
// which is what the test builds from the label names.
TextLib::TextEntry Literal(const std::string& text)
{
    TextLib::TextEntry entry;
    entry.SetText(std::u16string(text.begin(), text.end()));
    return entry;
}

class CareerContentLabels : public ::testing::Test {
protected:
    // The XML options belong to the one shared manager, so they are saved before LoadPages changes
    // them and put back by the destructor, even after a failed test.
    CareerContentLabels() : m_saved(GetXmlManager()->GetOptions())
    {
        Registration::RegisterPageCreators(factory);
        factory.SetPlayer(&player);
        factory.SetDataViewSource(&views);
    }
    ~CareerContentLabels() override { GetXmlManager()->SetOptions(m_saved); }

    // The sample's career pages, the two contents' movies built into the test's folder.
    void LoadPages()
    {
        std::string pages = SampleText("Data/UI/CareerPages.xml");
        ASSERT_FALSE(pages.empty());
        // Each movie is built into the test's folder and the descriptor pointed at it: the text
        // Menu\career_program_content.mwf, for one, gives way to the folder's path followed by
        // career_program_content.mwf. Only the first mention is replaced.
        for (const char* movie : {"career_pre_race_content", "career_program_content"}) {
            std::vector<uint8_t> bytes;
            std::string error;
            const std::string source = std::string(QEL_SAMPLE_FILES) + "/Menu/" + movie + ".mwf.xml";
            ASSERT_TRUE(MovieXmlSource::BuildFile(source.c_str(), &bytes, &error)) << source << ": " << error;
            const std::string path = QelTest::TempFolder() + movie + ".mwf";
            // The unnamed stream closes at the end of this statement, so the file is complete on
            // disk before anything loads it.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            const std::string named = std::string("Menu\\") + movie + ".mwf";
            const size_t at = pages.find(named);
            ASSERT_NE(at, std::string::npos) << named;
            pages.replace(at, named.size(), path);
        }
        // The movies are built from their sources first; the descriptors are then read as XML.
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        const std::string file = QelTest::TempFolder() + "CareerPages.xml";
        std::ofstream(file, std::ios::binary) << pages;
        ASSERT_TRUE(factory.LoadDescriptorFile(file.c_str()));
        factory.LinkTemplates();
    }

    CXR_ZPlayer player;
    Widgets::Descriptors::CPageFactory factory;
    DataViews views;

private:
    uint32_t m_saved;
};

TEST_F(CareerContentLabels, EachLabelShowsItsDataViewsTextAndFollowsIt)
{
    LoadPages();
    // An ASSERT inside LoadPages returns from that helper alone, so the test has to stop here
    // itself.
    if (HasFatalFailure()) return;
    // Each case: the page, its data view, a label and the property it shows.
    using Property = Widgets::DataView::WrappedProperty<TextLib::TextEntry>;
    const struct {
        const char* page;
        Widgets::DataView::IModel* model;
        const char* label;
        Property* property;
    } cases[] = {
        {"CareerPreRaceContent", &views.preRace, "TXT_sponsor", &views.preRace.MainSponsorName},
        {"CareerPreRaceContent", &views.preRace, "TXT_objective", &views.preRace.Main2Description},
        {"CareerPreRaceContent", &views.preRace, "TXT_rally", &views.preRace.StageName},
        {"CareerPreRaceContent", &views.preRace, "TXT_car", &views.preRace.CarName},
        {"CareerProgramContent", &views.programme, "TXT_program", &views.programme.Name},
        {"CareerProgramContent", &views.programme, "TXT_description", &views.programme.Description},
        {"CareerProgramContent", &views.programme, "TXT_events", &views.programme.Events.Row(0).EventName},
    };
    // The texts carry the label's name, as in "TXT_car first", so a label bound to another label's
    // property would show the wrong words and fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.label);
        const std::string first = std::string(c.label) + " first";
        c.property->Set(Literal(first));
        Widgets::View* page = factory.CreatePage(c.page, true);
        ASSERT_NE(page, nullptr);
        auto* label = dynamic_cast<Widgets::Label*>(page->FindWidget(c.label));
        ASSERT_NE(label, nullptr);
        // Marks the whole model changed before the first commit. The second round leaves this out,
        // so there Set alone has to be enough for the commit to reach the label.
        c.model->SetChangedTree(true);
        c.model->CommitChanges();
        EXPECT_EQ(label->GetText(), Literal(first));
        // Bound, not copied: the property's next text reaches the label.
        const std::string next = std::string(c.label) + " next";
        c.property->Set(Literal(next));
        c.model->CommitChanges();
        EXPECT_EQ(label->GetText(), Literal(next));
        MemDeleteObject(page);
    }
}

} // namespace career_content_labels_test
