// rackpilot/settings/testwindowparts.h — the controls the two engineering DSP windows share: the
// pick lists of DSPs and addresses, the value sliders and the hexadecimal display boxes.
#pragma once
#include <QString>
#include <QtGlobal>

class QComboBox;
class QLineEdit;
class QSlider;
class QWidget;

namespace TestWindowParts {
// Upper-case hexadecimal without leading zeros ("0", "7F", "5FF").
QString Hex(int value);
// A pick-only list at left, top (twips).
QComboBox* List(QWidget* parent, double left, double top);
void FillDsps(QComboBox* list);                // "DSP48" .. "DSP63"
void FillAddresses(QComboBox* list, int count);  // "0" .. count - 1 in hexadecimal
void FillTypes(QComboBox* list);               // "0" .. "3"
// A vertical slider whose value is the byte it sets: 0 at the bottom end, maximum at the top,
// so the filled part of its track grows with the value.
QSlider* Slider(QWidget* parent, int maximum, double left, double top);
QLineEdit* HexBox(QWidget* parent, double left, double top);  // display only
}  // namespace TestWindowParts
