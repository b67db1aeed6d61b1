// rackpilot/mainwin/dialogparts.h — widget groups the add-device, change-link and connect dialogs
// share. Each click handler gets the control's index.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>

#include "rackpilot/mainwin/ipaddressboxes.h"

class QFrame;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;

using IndexHandler = std::function<void(qint16 index)>;

// The four address boxes with dots between them, filtered by IpOctetFilter, in a frame.
QFrame* CreateAddressFrame(QWidget* parent, IpBoxes& boxes);
// The options "USB" (index 0) and "TCP/IP" (index 2) in a row; index 1 stays empty.
QHBoxLayout* CreateLinkOptions(QWidget* parent, std::array<QRadioButton*, 3>& options,
                               const IndexHandler& onClick);
// Two buttons in a row, captions set by the dialog.
QHBoxLayout* CreateButtonRow(QWidget* parent, std::array<QPushButton*, 2>& buttons,
                             const IndexHandler& onClick);
