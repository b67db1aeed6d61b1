// WheelForwarder: a wheel event on the wizard's window reaches its handler with the system's
// values and still reaches the window; nothing while unhooked or while a dialog is modal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "eqwizard/widgets/wheelforwarder.h"

namespace {
struct Notch {
    qint32 keys, rotation, x, y;
};

class RecordingWizard : public QWidget, public eqwizard::WheelTarget {
public:
    void MouseWheel(qint32& MouseKeys, qint32& Rotation, qint32& Xpos, qint32& Ypos) override {
        notches.push_back({MouseKeys, Rotation, Xpos, Ypos});
    }
    std::vector<Notch> notches;
};

// The pane under the pointer: counts the wheel events the window hands on.
class Pane : public QWidget {
public:
    using QWidget::QWidget;
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* e) override {
        ++wheels;
        e->accept();
    }
};

class WheelTest : public testing::Test {
protected:
    void SetUp() override {
        wizard.resize(400, 300);
        pane = new Pane(&wizard);
        pane->setGeometry(0, 0, 400, 300);
        wizard.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    }
    // One wheel notch as the system delivers it to the window.
    void Wheel(int delta, QPointF global, Qt::KeyboardModifiers mods = {},
               Qt::MouseButtons buttons = {}, int sideways = 0) {
        QWheelEvent e(QPointF(100, 100), global, QPoint(), QPoint(sideways, delta), buttons, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(wizard.windowHandle(), &e);
    }
    RecordingWizard wizard;
    Pane* pane = nullptr;
    eqwizard::WheelForwarder hook;
};
}  // namespace

TEST_F(WheelTest, NotchReachesTheHandlerAndThenTheWindow) {
    hook.HookWheel(&wizard, &wizard);
    Wheel(-120, QPointF(-10, 250), Qt::ControlModifier, Qt::LeftButton);
    ASSERT_EQ(wizard.notches.size(), 1u);
    EXPECT_EQ(wizard.notches[0].rotation, -120);  // towards the user
    EXPECT_EQ(wizard.notches[0].keys, 0x08 | 0x01);
    EXPECT_EQ(wizard.notches[0].x, -10);  // a monitor left of the primary one
    EXPECT_EQ(wizard.notches[0].y, 250);
    EXPECT_EQ(pane->wheels, 1);
    Wheel(240, QPointF(5, 6));
    EXPECT_EQ(wizard.notches.back().rotation, 240);
    EXPECT_EQ(wizard.notches.back().keys, 0);
    // A sideways swipe (tilt wheel, touchpad) reaches the window only.
    Wheel(0, QPointF(5, 6), {}, {}, -120);
    EXPECT_EQ(wizard.notches.size(), 2u);
    EXPECT_EQ(pane->wheels, 3);
}

TEST_F(WheelTest, HookingTwiceLeavesOneHookAndUnhookStopsIt) {
    hook.HookWheel(&wizard, &wizard);
    hook.HookWheel(&wizard, &wizard);
    Wheel(120, QPointF(1, 1));
    EXPECT_EQ(wizard.notches.size(), 1u);
    hook.UnhookWheel();
    hook.UnhookWheel();  // a second unhook changes nothing
    Wheel(120, QPointF(1, 1));
    EXPECT_EQ(wizard.notches.size(), 1u);
    EXPECT_EQ(pane->wheels, 2);  // the window keeps its own wheel handling
}

TEST_F(WheelTest, NothingReachesTheWizardWhileADialogIsModal) {
    hook.HookWheel(&wizard, &wizard);
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Wheel(120, QPointF(1, 1));
    EXPECT_TRUE(wizard.notches.empty());
    dialog.hide();
    Wheel(120, QPointF(1, 1));
    EXPECT_EQ(wizard.notches.size(), 1u);
}
