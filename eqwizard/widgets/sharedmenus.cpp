/*
 * Keeps the opener's number as a dynamic property on the menu itself, set before the popup so that
 * aboutToShow handlers already read it.
 */
#include "eqwizard/widgets/sharedmenus.h"

#include <QMenu>
#include <QVariant>

namespace eqwizard::SharedMenus {

namespace {
constexpr char kOwner[] = "sharedMenuOwner";
}  // namespace

void Popup(QMenu* menu, const QPoint& at, qint16 owner) {
    menu->setProperty(kOwner, owner);
    menu->popup(at);
}

qint16 Owner(const QMenu* menu) { return qint16(menu->property(kOwner).toInt()); }

}  // namespace eqwizard::SharedMenus
