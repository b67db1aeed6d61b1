// eqwizard/shell/toolfolders.h — module eqwizard::ToolFolders: the program folder above the tool's
// own Bin folder and its AEQ data folder, set once at start-up.
#pragma once
#include <QString>

namespace eqwizard::ToolFolders {

extern QString BaseFolder;  // the folder above the tool's own Bin folder
extern QString AeqFolder;   // BaseFolder + "/AEQ"

// Both folders back to empty.
void ResetState();

}  // namespace eqwizard::ToolFolders
