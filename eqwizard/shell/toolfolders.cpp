/*
 * Holds two process-wide folder strings, both empty until assigned and after ResetState.
 */
#include "eqwizard/shell/toolfolders.h"

namespace eqwizard::ToolFolders {

QString BaseFolder;
QString AeqFolder;

void ResetState() {
    BaseFolder.clear();
    AeqFolder.clear();
}

}  // namespace eqwizard::ToolFolders
