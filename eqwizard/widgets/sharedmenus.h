// eqwizard/widgets/sharedmenus.h — module eqwizard::SharedMenus: the popup of a menu several
// controls share, and which of them opened it.
#pragma once
#include <QtGlobal>

class QMenu;
class QPoint;

namespace eqwizard::SharedMenus {

// Opens menu at the global point at for owner, which the menu keeps until its next popup: the
// GridType of the grid that opens the bandwidth or smoothing menu (0 magnitude, 1 phase), or the
// session box that opens the session popup (0 the toolbar's, 1 the listen page's).
void Popup(QMenu* menu, const QPoint& at, qint16 owner);
// The owner given with menu's last popup; 0 before its first.
qint16 Owner(const QMenu* menu);

}  // namespace eqwizard::SharedMenus
