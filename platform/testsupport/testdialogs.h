// platform/testsupport/testdialogs.h — the recording dialog answerers the shared test main
// installs. They are cleared before every test; a test queues its answers and reads the texts.
#pragma once
#include "platform/filedialog.h"
#include "platform/msgbox.h"

namespace TestSupport {
Platform::RecordingMessageBox& MessageBoxes();
Platform::RecordingFileDialog& FileDialogs();
}  // namespace TestSupport
