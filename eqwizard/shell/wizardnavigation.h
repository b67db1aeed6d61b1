// eqwizard/shell/wizardnavigation.h — module eqwizard::WizardNavigation: which wizard page and
// which side-panel tabs are shown.
#pragma once
#include <QtGlobal>

namespace eqwizard::WizardNavigation {

// The wizard page shown: 0 welcome and geometry, 1 measure, 2 AEQ design, 3 listen and verify.
extern qint16 CurrentPage;
// The highlighted side-panel tab of the design, measure and listen strips; a value outside the
// strip's tabs means none.
extern qint16 SelectedTab, SelectedTabMeasure, SelectedTabListen;

}  // namespace eqwizard::WizardNavigation
