// eqwizard/shell/wizardnavigation.h — eqwizard::WizardNavigation: which wizard page and which
// side-panel tabs are shown.
#pragma once
#include <QtGlobal>

namespace eqwizard {

// The wizard window owns the one copy and hands it by reference to the parts that switch or read
// the page and the tabs.
struct WizardNavigation {
    // The wizard page shown: 0 welcome and geometry, 1 measure, 2 AEQ design, 3 listen and verify.
    qint16 CurrentPage = 0;
    // The highlighted side-panel tab of the design, measure and listen strips; a value outside
    // the strip's tabs means none.
    qint16 SelectedTab = 0, SelectedTabMeasure = 0, SelectedTabListen = 0;
};

}  // namespace eqwizard
