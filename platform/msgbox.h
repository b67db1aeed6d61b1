// platform/msgbox.h — the one message-box service every form uses. The application shows real
// boxes; tests install a RecordingMessageBox that records each box and answers at once.
#pragma once
#include <QString>
#include <deque>
#include <vector>

namespace Platform {

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// Values of the answers as the callers compare them (1 = OK .. 7 = No).
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows a modal box and returns the button chosen.
    virtual MsgResult Show(const QString& text, const QString& title, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

// Real boxes through QMessageBox; closing the box counts as its Cancel (or No, or OK).
class QtMessageBox : public MessageBoxService {
public:
    MsgResult Show(const QString& text, const QString& title, MsgIcon icon,
                   MsgButtons buttons) override;
};

// Records every box and answers from a queue; with the queue empty it answers the first button.
class RecordingMessageBox : public MessageBoxService {
public:
    struct Box {
        QString Text;
        QString Title;
        MsgIcon Icon = MsgIcon::None;
        MsgButtons Buttons = MsgButtons::Ok;
    };
    MsgResult Show(const QString& text, const QString& title, MsgIcon icon,
                   MsgButtons buttons) override;
    void QueueAnswer(MsgResult r) { m_answers.push_back(r); }
    const std::vector<Box>& Shown() const { return m_shown; }
    void Clear() {
        m_shown.clear();
        m_answers.clear();
    }

private:
    std::vector<Box> m_shown;
    std::deque<MsgResult> m_answers;
};

// The first button of a button set: what a box answers when nothing else is chosen.
MsgResult DefaultAnswer(MsgButtons buttons);

// Installs the service used by MsgBox (not owned; nullptr restores the Qt boxes).
void SetMessageBoxService(MessageBoxService* service);
MessageBoxService& CurrentMessageBoxService();

// Shows a box through the installed service.
MsgResult MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString& title = QString());

}  // namespace Platform
