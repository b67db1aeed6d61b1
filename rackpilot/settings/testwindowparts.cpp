/*
 * Builds and fills the Qt controls for picking and showing small hexadecimal values. Each factory
 * returns a child of the given parent, which deletes it, placed in twips at a fixed size. The fill
 * functions clear a list first, so a second call doubles nothing.
 */
#include "rackpilot/settings/testwindowparts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "common/widgets/uilayout.h"

namespace TestWindowParts {

QString Hex(int value) { return QString::number(value, 16).toUpper(); }

QComboBox* List(QWidget* parent, double left, double top) {
    auto* c = new QComboBox(parent);
    c->setEditable(false);
    UiLayout::Place(c, left, top, 1800, 315);
    return c;
}

void FillDsps(QComboBox* list) {
    list->clear();
    // The entry's index, not its label, is the plain number: index 15 reads DSP63.
    for (int i = 0; i < 16; ++i) list->addItem(QStringLiteral("DSP%1").arg(48 + i));
}

void FillAddresses(QComboBox* list, int count) {
    list->clear();
    for (int i = 0; i < count; ++i) list->addItem(Hex(i));
}

void FillTypes(QComboBox* list) {
    list->clear();
    for (int i = 0; i < 4; ++i) list->addItem(QString::number(i));
}

QSlider* Slider(QWidget* parent, int maximum, double left, double top) {
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setRange(0, maximum);
    UiLayout::Place(s, left, top, 300, 2400);
    return s;
}

QLineEdit* HexBox(QWidget* parent, double left, double top) {
    auto* b = new QLineEdit(parent);
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignCenter);
    UiLayout::Place(b, left, top, 560, 285);
    return b;
}

}  // namespace TestWindowParts
