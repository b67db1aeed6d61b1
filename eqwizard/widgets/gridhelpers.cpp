/*
 * Holds state shared by the wizard's pages, dialogs and menus, and two numeric helpers.
 */
#include "eqwizard/widgets/gridhelpers.h"

#include <cmath>

namespace eqwizard::GridHelpers {

qint16 GridMenuOwner = 0;
qint16 DialogMode = 0;
qint16 SessionMenuOwner = 0;
qint16 CurrentPage = 0;
bool DeviceChangePending = false;
bool DeviceChangeBit0 = false;
bool DeviceChangeBit1 = false;
bool BypassLink = false;
QString CurrentIrName;
qint16 IrFilterIndex = 0;
qint16 SelectedTab = 0, SelectedTabMeasure = 0, SelectedTabListen = 0;

double Log2(double x) {
    // The negated test also catches NaN, which x <= 0 would let through.
    if (!(x > 0)) return -33;
    return std::log(x) / std::log(2.0);
}

void ResizeDoubleArray(std::vector<double>& values, qint32 upper) {
    // The signed cast gives an empty vector the bound -1 instead of wrapping.
    if (qint64(values.size()) - 1 == upper) return;
    values.assign(std::size_t(std::max<qint32>(upper, -1) + 1), 0.0);
}

}  // namespace eqwizard::GridHelpers
