/*
 * Builds groups of controls that dialogs have in common. Each function creates the widgets, puts
 * their pointers in the caller's array for later use and returns the frame or layout, which the
 * caller still has to place.
 */
#include "rackpilot/mainwin/dialogparts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QFrame* CreateAddressFrame(QWidget* parent, IpBoxes& boxes) {
    auto* frame = new QFrame(parent);
    auto* row = new QHBoxLayout(frame);
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QLineEdit(frame);
        row->addWidget(boxes[i]);
        if (i < 3) row->addWidget(new QLabel(QStringLiteral("."), frame));
    }
    InstallIpOctetFilter(boxes);
    return frame;
}

QHBoxLayout* CreateLinkOptions(QWidget* parent, std::array<QRadioButton*, 3>& options,
                               const IndexHandler& onClick) {
    auto* row = new QHBoxLayout;
    // The loop skips 1, so options[1] keeps whatever the caller had in it and must not be used
    // unchecked.
    for (int i : {0, 2}) {
        options[i] = new QRadioButton(i == 0 ? QStringLiteral("USB") : QStringLiteral("TCP/IP"), parent);
        QObject::connect(options[i], &QRadioButton::clicked, parent, [onClick, i] { onClick(qint16(i)); });
        row->addWidget(options[i]);
    }
    row->addStretch();  // each option only as wide as its mark and caption, where it takes clicks
    return row;
}

QHBoxLayout* CreateButtonRow(QWidget* parent, std::array<QPushButton*, 2>& buttons,
                             const IndexHandler& onClick) {
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QPushButton(parent);
        // In a QDialog push buttons are auto-default, so Enter in a line edit would otherwise
        // click one.
        buttons[i]->setAutoDefault(false);
        QObject::connect(buttons[i], &QPushButton::clicked, parent, [onClick, i] { onClick(qint16(i)); });
        row->addWidget(buttons[i]);
    }
    return row;
}
