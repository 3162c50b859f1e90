// Uploads a block of bytes to the record storage's file server; the new file's id comes
// back in the reply's header and is kept in the data's field id (the photo record then
// names it).
#pragma once
#include <cstdint>
#include <string>

#include "libs/network/service/GSHttpTask.h"
#include "libs/network/statistics/StatField.h"

namespace NET {

class GSUploadFile : public GSHttpTask {
public:
    // Photo sharing sends "game_image" with "image/jpeg" (the picture) or "image/png" (the
    // thumbnail). A null content type sends none.
    void Start(const char* fileName, const char* contentType, const CStatField& data);
    // The new file id after success, -1 when the reply gave none.
    int32_t GetFileId();
    CStatField GetData();

protected:
    void SendRequest() override;

private:
    void OnCompleted(int32_t httpResult);

    std::string m_sFileName;
    std::string m_sContentType;
    CStatField m_oData;
    std::string m_sAddress;
};

} // namespace NET
