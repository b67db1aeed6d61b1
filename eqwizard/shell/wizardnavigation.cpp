/*
 * Defines the wizard's page and tab indices, all starting at 0.
 */
#include "eqwizard/shell/wizardnavigation.h"

namespace eqwizard::WizardNavigation {

qint16 CurrentPage = 0;
qint16 SelectedTab = 0, SelectedTabMeasure = 0, SelectedTabListen = 0;

}  // namespace eqwizard::WizardNavigation
