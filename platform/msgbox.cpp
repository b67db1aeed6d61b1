/*
 * Shows a message box and turns the button pressed into a MsgResult. MsgBox hands each call to the
 * installed service, or to the Qt boxes when none is set. One table of button rows serves both
 * directions: its rows add the buttons to the Qt box and translate the click back, and its first
 * row is the default answer that the recording service gives when its queue is empty.
 */
#include "platform/msgbox.h"

#include <QApplication>
#include <QMessageBox>

namespace Platform {
namespace {

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    // Reached for None, and for a value outside the enum.
    return QMessageBox::NoIcon;
}

struct ButtonMap {
    QMessageBox::StandardButton Qt;
    MsgResult Result;
};

// Row order matters: DefaultAnswer takes the first row, so moving rows changes what an unqueued
// recorded box answers.
std::vector<ButtonMap> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return {{QMessageBox::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel:
        return {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgResult::Abort},
                {QMessageBox::Retry, MsgResult::Retry},
                {QMessageBox::Ignore, MsgResult::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgResult::Yes},
                {QMessageBox::No, MsgResult::No},
                {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}};
    }
    // A value outside the enum still gets one row, so DefaultAnswer can call front() without a
    // check.
    return {{QMessageBox::Ok, MsgResult::Ok}};
}

// What closing the box with Escape or the title bar means for each button set.
MsgResult EscapeAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    // Covers OkCancel, YesNoCancel and RetryCancel, the sets that have a Cancel button.
    default: return MsgResult::Cancel;
    }
}

QtMessageBox g_qtBoxes;
MessageBoxService* g_service = nullptr;

}  // namespace

MsgResult DefaultAnswer(MsgButtons buttons) { return ButtonsOf(buttons).front().Result; }

MsgResult QtMessageBox::Show(const QString& text, const QString& title, MsgIcon icon,
                             MsgButtons buttons) {
    // Starts with no buttons, as the loop below adds them from the table.
    QMessageBox box(ToQtIcon(icon), title.isEmpty() ? QApplication::applicationName() : title,
                    text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // texts carry device names: never read as markup
    const auto map = ButtonsOf(buttons);
    for (const ButtonMap& b : map) box.addButton(b.Qt);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonMap& b : map)
        if (clicked && box.standardButton(clicked) == b.Qt) return b.Result;
    // Reached when no button was recorded as clicked or none matches a row; for YesNo this gives
    // No, so a replace question left unanswered keeps the file.
    return EscapeAnswer(buttons);
}

MsgResult RecordingMessageBox::Show(const QString& text, const QString& title, MsgIcon icon,
                                    MsgButtons buttons) {
    m_shown.push_back({text, title, icon, buttons});
    // For YesNo this is Yes, so a recorded run accepts a replace question unless No is queued.
    if (m_answers.empty()) return DefaultAnswer(buttons);
    const MsgResult r = m_answers.front();
    m_answers.pop_front();
    return r;
}

void SetMessageBoxService(MessageBoxService* service) { g_service = service; }

MessageBoxService& CurrentMessageBoxService() { return g_service ? *g_service : g_qtBoxes; }

MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    return CurrentMessageBoxService().Show(text, title, icon, buttons);
}

}  // namespace Platform
