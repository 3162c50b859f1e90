// The dialogs of sharing a photo on the photo site: one question slot (the upload, delete,
// overwrite and storage-full questions and the done, login-error and error reports), the
// upload dialog's slot and the please-wait slot. Posting into a slot first closes what it
// held; the state names what the question slot shows (0: nothing). Going away closes the
// question, the please-wait and the upload dialogs, in that order.
#pragma once
#include <cstdint>

#include "libs/genericlib/IMessageDispatcher.h"

class OnlineTaskResult;

class PhotoShareDialogs {
public:
    enum State : int32_t {
        kNone = 0,
        kUploadRequest = 1,
        kDeleteRequest = 2,
        kOverwriteRequest = 3,
        kFullRequest = 4,
        kUpload = 5,
        kLoginError = 6,
        kUploadDone = 7,
        kError = 8,
    };

    // `dispatcher`: where the dialogs go (null: the program's).
    explicit PhotoShareDialogs(IMessageDispatcher* dispatcher = nullptr);
    ~PhotoShareDialogs();
    PhotoShareDialogs(const PhotoShareDialogs&) = delete;
    PhotoShareDialogs& operator=(const PhotoShareDialogs&) = delete;

    // The question slot's dialogs ("DIALOG_IMG_UPLOAD_REQUEST", "DIALOG_IMG_DELETE_REQUEST",
    // "DIALOG_IMG_OVERWRITE_REQUEST", "DIALOG_IMG_FULL_REQUEST", "DIALOG_IMG_UPL_DONE",
    // "DIALOG_IMG_LOGIN_ERROR", "DIALOG_IMG_ERROR", "OL_DIALOG_ERROR").
    void AskUpload();
    void AskDelete();
    void AskOverwrite();
    void AskStorageFull();
    void ShowUploadDone();
    // `errorText`: the login module's text id for the failure.
    void ShowLoginError(const char* errorText);
    void ShowResultError(const OnlineTaskResult& result);
    void ShowError(const char* errorText);
    // "DIALOG_IMG_UPLOAD" with "filename" and, unless the record id is -1, "recordid".
    void ShowUpload(const char* fileName, int32_t recordId);
    void ShowPleaseWait();
    // A slot holding a dialog ends it with no answer; an empty slot is left alone.
    void CloseQuestion();
    void CloseUpload();
    void ClosePleaseWait();

    // The state when the question was answered "YES" or "OK", else 0.
    int32_t GetStateIfYes() const;
    // The state when it was answered "NO", "CANCEL" or closed, else 0.
    int32_t GetStateIfNo() const;
    int32_t GetState() const { return m_iState; }
    // The upload dialog's answer ("OK", "OVERWRITE_IMAGE", "ABORTED"), or the empty id.
    ZUN::CObjectId GetUploadAnswer() const;
    bool HasQuestion() const { return m_uiQuestion != IMessageDispatcher::kNoRequest; }
    bool HasUpload() const { return m_uiUpload != IMessageDispatcher::kNoRequest; }
    bool HasPleaseWait() const { return m_uiPleaseWait != IMessageDispatcher::kNoRequest; }

    // The error text of a failed task: a service code's picture error, or the local
    // failure's reason (0 load, 1 quality, 2 check value, 3 offensive content, 4 other).
    static const char* ResultErrorText(const OnlineTaskResult& result);
    // The text of a photo site's error code.
    static const char* GetPictureErrorTextId(int32_t code);

private:
    IMessageDispatcher* Dispatcher() const;
    void Ask(const char* dialog, int32_t state, const char* pageText, const char* errorText);
    void Close(uint64_t& request, IMessageDispatcher::IMessageResponse* response);

    IMessageDispatcher* m_pDispatcher;
    uint64_t m_uiPleaseWait = IMessageDispatcher::kNoRequest;
    uint64_t m_uiQuestion = IMessageDispatcher::kNoRequest;
    IMessageDispatcher::IMessageResponse* m_pQuestion = nullptr;
    uint64_t m_uiUpload = IMessageDispatcher::kNoRequest;
    IMessageDispatcher::IMessageResponse* m_pUpload = nullptr;
    int32_t m_iState = kNone;
};
