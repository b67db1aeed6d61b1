// eqwizard/widgets/sharedmenus.h — module eqwizard::SharedMenus: which control opened one of the
// popup menus several controls share.
#pragma once
#include <QtGlobal>

namespace eqwizard::SharedMenus {

// GridType of the grid that last opened the bandwidth or smoothing menu: 0 magnitude, 1 phase.
extern qint16 GridMenuOwner;
// Which session box opened the shared session popup: 0 the toolbar's, 1 the listen page's.
extern qint16 SessionMenuOwner;

}  // namespace eqwizard::SharedMenus
