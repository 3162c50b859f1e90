// The photo upload's save bindings: the order they are made in, releasing them once with
// the outcome told, and the site's size limit checked against what would be sent.
#include "game/flow/modules/ImageUploadProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/modules/StartupModules.h"

namespace {

class UploadLayer : public ISaveLayerAccess {
public:
    std::vector<std::string> bound;
    std::vector<SaveSystem::BaseTargetBinder*> binders;
    size_t unbound = 0;
    // The file the layer does not know.
    std::string unknown;
    bool IsBusy() const override { return false; }
    void StartOperation(SaveSystem::OperationHandle&, const ZUN::CObjectId&, const ZUN::CObjectId&, const char*) override {}
    void SetAutosaveEnabled(bool, bool) override {}
    bool MakeInstanceName(std::string&, const ZUN::CObjectId&, const char*) const override { return false; }
    const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId&) const override { return nullptr; }
    bool BindTarget(const ZUN::CObjectId& package, const ZUN::CObjectId& file, SaveSystem::BaseTargetBinder* binder) override
    {
        EXPECT_TRUE(package.EqualsName("PhotoPackage"));
        EXPECT_NE(binder, nullptr);
        for (const char* name : {"Preview", "Upload", "Info", "CustomName", "CustomDescription", "FixedName"})
            if (file.EqualsName(name)) bound.emplace_back(name);
        binders.push_back(binder);
        return !file.EqualsName(unknown.c_str());
    }
    void UnbindTarget(SaveSystem::BaseTargetBinder* binder) override
    {
        EXPECT_NE(binder, nullptr);
        ++unbound;
    }
};

struct Outcomes : ImageUploadProvider::ICompletionListener {
    std::vector<std::string> heard;
    void OnUploadOutcome(const ZUN::CObjectId& outcome) override
    {
        heard.push_back(outcome.EqualsName("UPLOAD_COMPLETE")         ? "UPLOAD_COMPLETE"
                        : outcome.EqualsName("RESULT_SOURCE_INVALID") ? "RESULT_SOURCE_INVALID"
                                                                      : "?");
    }
};

TEST(ImageUploadProvider, BindsThePhotosSixFilesInOrderAndGoesOnPastARefusal)
{
    UploadLayer layer;
    layer.unknown = "Info";
    ImageUploadProvider provider(layer);
    EXPECT_TRUE(provider.BindSaveTargets()) << "the last binding decides";
    EXPECT_EQ(layer.bound,
              (std::vector<std::string>{"Preview", "Upload", "Info", "CustomName", "CustomDescription", "FixedName"}));
    ASSERT_EQ(provider.GetFileList().size(), 3u);
    EXPECT_TRUE(provider.GetFileList()[0].EqualsName("Info"));
    EXPECT_TRUE(provider.GetFileList()[1].EqualsName("Preview"));
    EXPECT_TRUE(provider.GetFileList()[2].EqualsName("Upload"));
    EXPECT_TRUE(provider.HasBuffers());

    UploadLayer refusing;
    refusing.unknown = "FixedName";
    ImageUploadProvider last(refusing);
    EXPECT_FALSE(last.BindSaveTargets());
    EXPECT_EQ(refusing.bound.size(), 6u);
}

TEST(ImageUploadProvider, TheEndOfTheLoadReleasesEverythingOnceAndTellsTheListener)
{
    struct Case {
        bool invalid;
        const char* told;
    };
    for (const Case c : {Case{false, "UPLOAD_COMPLETE"}, Case{true, "RESULT_SOURCE_INVALID"}}) {
        UploadLayer layer;
        Outcomes outcomes;
        ImageUploadProvider provider(layer);
        ASSERT_TRUE(provider.BindSaveTargets());
        provider.SetCompletionListener(&outcomes);
        provider.ReleaseSaveTargets(c.invalid);
        EXPECT_EQ(layer.unbound, 6u);
        EXPECT_FALSE(provider.HasBuffers());
        EXPECT_EQ(outcomes.heard, std::vector<std::string>{c.told});

        provider.ReleaseSaveTargets(c.invalid);
        EXPECT_EQ(layer.unbound, 6u) << "nothing is left to unbind";
        EXPECT_EQ(outcomes.heard.size(), 1u) << "the listener was forgotten";
    }
}

TEST(ImageUploadProvider, OnlyTheLoadStepIsFollowedAndNoStepPretendsToUpload)
{
    UploadLayer layer;
    ImageUploadProvider provider(layer);
    ASSERT_TRUE(provider.BindSaveTargets());
    provider.OnStepUpdate("CHECKNICK");
    provider.OnStepUpdate(nullptr);
    EXPECT_EQ(provider.GetLoadUpdates(), 0u);
    EXPECT_EQ(layer.unbound, 0u) << "an update of another step changes nothing";
    EXPECT_TRUE(provider.HasBuffers());
    provider.OnStepUpdate("LOADFILE");
    EXPECT_EQ(provider.GetLoadUpdates(), 1u);

    std::vector<std::string> steps;
    provider.FillStepNames(steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"LOADFILE", "CHECKNICK", "UPLOADFILE", "UPLOADPREVIEW", "CREATERECORD"}));
    SharedHandle<NET::GSTask> task;
    EXPECT_EQ(provider.StartStep("UPLOADFILE", task), NET::TaskListDecision_Cancel);
}

TEST(ImageUploadProvider, TheSitesLimitIsCheckedAgainstWhatWouldBeSent)
{
    struct Case {
        size_t bytes;
        bool sent;
    };
    const Case cases[] = {{0, false}, {1, true}, {1u << 20, true}, {(1u << 20) + 1, false}, {1280u * 720u * 3u, false}};
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(ImageUploadProvider::CheckUploadSize(c.bytes, &reason), c.sent) << c.bytes;
        EXPECT_EQ(reason.empty(), c.sent) << c.bytes << ": a refusal says why";
    }
    EXPECT_LE(1280u * 720u * 3u, ImageUploadProvider::kPhotoBytes) << "the upload buffer holds the uncompressed image";
}

} // namespace
