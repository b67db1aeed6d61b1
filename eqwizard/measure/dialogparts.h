// eqwizard/measure/dialogparts.h — small helpers the measurement dialogs build their controls
// with: geometry in twips, plain labels and the option tick boxes.
#pragma once
#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;

namespace eqwizard::DialogParts {

void SetSizeTwips(QWidget* dialog, int width, int height, quint32 backColor);
void PlaceTwips(QWidget* w, int left, int top, int width = -1, int height = -1);
QLabel* Label(QWidget* parent, const QString& text, int left, int top, int width, int height,
              quint32 color, bool bold);
// Shows a ticked or an empty box.
void ShowCheck(QLabel* box, bool ticked);
bool IsTicked(const QLabel* box);

}  // namespace eqwizard::DialogParts
