// platform/qttexts.h — the language of Qt's own dialog texts (message-box and file-dialog buttons,
// labels) follows the program's language.
#pragma once

namespace Platform {

// Chinese loads Qt's Chinese texts (when the system has them); English removes them again.
void UseQtDialogLanguage(bool chinese);

}  // namespace Platform
