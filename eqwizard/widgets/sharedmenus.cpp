#include "eqwizard/widgets/sharedmenus.h"

namespace eqwizard::SharedMenus {

qint16 GridMenuOwner = 0;
qint16 SessionMenuOwner = 0;

}  // namespace eqwizard::SharedMenus
