// eqwizard/widgets/gridhelpers.h — module GridHelpers, the parts the widget kit owns: the owner
// of the grids' shared popup menus and two numeric helpers.
#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

namespace eqwizard::GridHelpers {

// GridType of the grid that last opened the bandwidth or smoothing menu: 0 magnitude, 1 phase.
extern qint16 GridMenuOwner;

// The wizard page shown: 0 welcome and geometry, 1 measure, 2 AEQ design, 3 listen and verify.
extern qint16 CurrentPage;
// Set by the device-changed notice after a good re-read of the hand-over file; the wizard's
// 150 ms tick refreshes the device views once and clears all three.
extern bool DeviceChangePending;
extern bool DeviceChangeBit0;
extern bool DeviceChangeBit1;
// The two bypass buttons of the wizard act together.
extern bool BypassLink;
// Task of the name-entry dialog, set by its opener right before it shows it: 2 new session,
// 3 store in the current session, 4 rename the session, 5 rename the stored file, 6 new project.
extern qint16 DialogMode;
// Which session box opened the shared session popup: 0 the toolbar's, 1 the listen page's.
extern qint16 SessionMenuOwner;
// Name of the impulse response the engine was given last.
extern QString CurrentIrName;
// File kind the impulse-response dialogs offer first: 1 SMAART, 2 RiTA, 3 Wiz, 4 Aeq; 0 at start.
extern qint16 IrFilterIndex;
// The highlighted side-panel tab of the design, measure and listen strips; a value outside the
// strip's tabs means none.
extern qint16 SelectedTab, SelectedTabMeasure, SelectedTabListen;

// Base-2 logarithm; -33 for x <= 0 (or not a number).
double Log2(double x);

// Makes values span 0..upper: kept when the upper bound is already upper, else upper + 1 zeros.
void ResizeDoubleArray(std::vector<double>& values, qint32 upper);

}  // namespace eqwizard::GridHelpers
