// Fuzz entry: any bytes as a dialog file, read as XML text into a dialog manager, then a
// request for every dialog read prepared with parameters, queued and withdrawn.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/dialogs/AsyncMessageResponse.h"
#include "game/dialogs/DialogManager.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The lambda runs once per process, so the root is set for the first input and stays in place
    // for later ones.
    static const bool rooted = [] {
        ZUN::SetInstallRoot("/");
        return true;
    }();
    (void)rooted;
    const std::string path = QelTest::TempFolder() + "Dialogs.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // Opening with "wb" has already emptied the file, so an input of size zero leaves an empty
        // file, not the previous input's bytes.
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // The XML manager is reached through a global accessor, so its options are saved here and put
    // back once both loads are done.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    DialogManager manager;
    std::string notes;
    manager.LoadDialogDefinitions(path.c_str(), &notes);
    // The second load meets the ids that the first one may have added, which covers repeated
    // definitions.
    manager.LoadDialogDefinitions(path.c_str(), &notes);
    GetXmlManager()->SetOptions(options);
    DialogManager::DialogParams params;
    params.Set("NAME", ZUN::GVariant::FromText("VALUE"));
    params.Set("COUNT", ZUN::GVariant::FromInt(3));
    AsyncMessageResponse response;
    for (const char* id : {"QuitDialog", "VIRTUAL_KEYBOARD", "", "Unknown"}) {
        const ZUN::CObjectId dialog = *id ? ZUN::CObjectId(id) : ZUN::CObjectId();
        (void)manager.PrepareDialog(dialog, &params);
        const uint64_t request = manager.PostMessage(dialog, &response, nullptr, &params, 0);
        // The request is withdrawn before the queue is processed.
        manager.CloseMessage(request, nullptr, false);
    }
    manager.ProcessQueue();
    return 0;
}
