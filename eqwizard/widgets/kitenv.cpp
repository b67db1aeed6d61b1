/*
 * Passes a text key to the host's lookup function, or warns and returns empty text.
 */
#include "eqwizard/widgets/kitenv.h"

#include <QDebug>

namespace eqwizard {

QString KitEnv::Text(const QString& key) const {
    if (!GetLangText) {
        qWarning() << "eqwizard: no language table for" << key;
        return QString();
    }
    return GetLangText(key);
}

}  // namespace eqwizard
