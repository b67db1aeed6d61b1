// rackpilot/groups/groupeditparts.h — what the group window's files share: the controls of a
// member row, the rows' width and the caption helpers.
#pragma once
#include <QLabel>
#include <QString>

#include "rackpilot/groups/groupwindow.h"

namespace GroupEditParts {

inline constexpr double kListWidth = 5145;  // the rows' cells up to and with the SYNC cell

// A grey caption in the design font, placed in twips.
QLabel* MakeLabel(QWidget* parent, double left, double top, double width, double height,
                  const QString& text = {});
void SetTextColor(QLabel* l, qint32 vb);

}  // namespace GroupEditParts

struct GroupWindow::Row {
    QWidget* Frame = nullptr;
    ColorShape* ShapeDev = nullptr;
    ColorShape* ShapeVuMeter = nullptr;
    ColorShape* ShapeSync = nullptr;
    QLabel* LabelIP = nullptr;
    QLabel* LabelName = nullptr;
    QLabel* LabelCh = nullptr;
    QLabel* LabelSync = nullptr;
    QWidget* ImageVuMeter = nullptr;
    ColorShape* ImageLed = nullptr;
    QWidget* LabelDev = nullptr;
    qint32 MeterWidth = -2;  // last bar width shown; -2 = none yet
    qint16 Lamp = -1;
};
