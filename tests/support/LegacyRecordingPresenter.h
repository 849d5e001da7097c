#pragma once
// The old message presenter for tests not yet converted to expectations
// (built with ZB_LENIENT_RECORDER): records every box and file dialog with its
// exact text and answers from a queue (default: OK, else No, else Cancel).

#include "core/Messages.h"
#include <QList>
#include <QQueue>
#include <functional>

class RecordingPresenter : public MessagePresenter {
public:
    RecordingPresenter() { SetMessagePresenter(this); }
    ~RecordingPresenter() override
    {
        if (GetMessagePresenter() == this)
            SetMessagePresenter(nullptr);
    }

    TModalResult present(const MessageRequest& request) override
    {
        messages.append(request);
        if (onMessage)
            onMessage(request);
        if (!answers.isEmpty())
            return answers.dequeue();
        if (request.buttons & mbOK)
            return TModalResult::mrOK;
        if (request.buttons & mbNo)
            return TModalResult::mrNo;
        return TModalResult::mrCancel;
    }

    QString chooseFile(const FileDialogRequest& request) override
    {
        fileRequests.append(request);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : messages)
            out << m.text;
        return out;
    }
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear() { messages.clear(); fileRequests.clear(); }

    QList<MessageRequest> messages;
    QList<FileDialogRequest> fileRequests;
    QQueue<TModalResult> answers;
    QQueue<QString> fileAnswers;
    std::function<void(const MessageRequest&)> onMessage;
};
