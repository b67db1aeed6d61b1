// platform/testsupport/testdialogs.h — the recording dialog answerers the shared test main
// installs. They are cleared before every test; a test queues its answers and reads the texts.
#pragma once
#include "platform/filedialog.h"
#include "platform/msgbox.h"

namespace TestSupport {
Platform::RecordingMessageBox& MessageBoxes();
Platform::RecordingFileDialog& FileDialogs();

// While it lives, the program shows Qt's real message boxes and file dialogs, which the test
// answers as a user does (UserDriver::WhenModal, Type, AnswerDialog); the recorders come back
// when it goes. A member of a fixture gives every test of the fixture the real dialogs.
class RealDialogs {
public:
    RealDialogs();
    ~RealDialogs();
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;
};
}  // namespace TestSupport
