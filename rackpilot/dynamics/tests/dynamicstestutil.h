// rackpilot/dynamics/tests/dynamicstestutil.h — driving the block editors from tests: typed
// entries, thumb drags and the message boxes they show.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "common/widgets/uilayout.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dynamics/faderblock.h"

namespace DynamicsTest {

// Replaces the box text by typing text, then presses Enter.
inline void TypeEnter(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

inline void SendMouse(QWidget* w, QEvent::Type type, double yPx) {
    const QPointF local(4, yPx);
    QMouseEvent e(type, local, w->mapToGlobal(local), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses thumb k, moves the mouse by each of dyTwips in turn (from the grab point, which
// moves with the thumb), then releases.
inline void Drag(Dynamics::FaderBlock& b, int k, std::initializer_list<double> dyTwips) {
    QWidget* thumb = b.ThumbSl(k);
    SendMouse(thumb, QEvent::MouseButtonPress, 2);
    for (double dy : dyTwips) SendMouse(thumb, QEvent::MouseMove, 2 + UiLayout::Px(dy));
    SendMouse(thumb, QEvent::MouseButtonRelease, 2);
}

inline void DoubleClick(Dynamics::FaderBlock& b, int k) {
    QTest::mouseDClick(b.ThumbSl(k), Qt::LeftButton, Qt::NoModifier, QPoint(4, 2));
}

inline const std::vector<Platform::RecordingMessageBox::Box>& Boxes() {
    return TestSupport::MessageBoxes().Shown();
}

// The arguments of the last signal as integers.
inline std::vector<int> LastArgs(const QSignalSpy& spy) {
    std::vector<int> out;
    for (const QVariant& v : spy.last()) out.push_back(v.toInt());
    return out;
}

}  // namespace DynamicsTest
