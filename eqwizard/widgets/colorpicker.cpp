/*
 * Opens Qt's modal colour dialog with white preselected; cancelling yields an invalid colour,
 * which becomes nullopt.
 */
#include "eqwizard/widgets/colorpicker.h"

#include <QColorDialog>

#include "platform/color.h"

namespace eqwizard {

std::optional<quint32> QtColorPicker::PickColor(QWidget* parent) {
    const QColor c = QColorDialog::getColor(Qt::white, parent);
    if (!c.isValid()) return std::nullopt;
    return Platform::VbFromColor(c);
}

}  // namespace eqwizard
