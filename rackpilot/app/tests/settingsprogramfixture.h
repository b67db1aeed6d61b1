// rackpilot/app/tests/settingsprogramfixture.h — the settings dialog in the running program:
// opened through the program's own dialog hook or the edit window's toolbar for the simulated
// device, its 500 ms and 2 s ticks stepped by hand, driven by clicks and typing.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <functional>

#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"

class SettingsProgramTest : public ProgramTest {
protected:
    // The simulator identifies as modelByte, holds these settings and this program, and is
    // connected in slot 1 with its settings read.
    void ConnectDevice(quint8 modelByte) {
        AmpSim::Identity id;
        id.modelByte = modelByte;
        sim.SetIdentity(id);
        StoreInSimulator(settings, program);
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        Main().Slots().CurrentDevice = kSlot;
    }

    // Opens the dialog and runs act inside it with both ticks stepped by hand; the exit entry
    // closes it afterwards.
    // The simulator's slot opens it from the edit window's toolbar; a slot without a tile
    // through the program's own dialog hook.
    void WithDialog(qint16 slot, bool powerSave, const std::function<void(SettingsDialog&)>& act) {
        if (slot == kSlot && !powerSave) {
            if (!app->EditWindow().IsOpen()) OpenEditWindow();
            WithDialog(
                [this] { Click(app->EditWindow().Window().ToolbarImages[EditToolbar::Settings]); },
                act);
            return;
        }
        WithDialog([&] { Main().Dialogs.ShowSettingsDialog(slot, powerSave); }, act);
    }
    // The same, opened by open (a click on the edit window's toolbar).
    void WithDialog(const std::function<void()>& open,
                    const std::function<void(SettingsDialog&)>& act) {
        bool ran = false;
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* d = qobject_cast<SettingsDialog*>(modal);
            if (!d) {
                ADD_FAILURE() << "the settings dialog did not open";
                modal->close();
                return;
            }
            d->ChangeTimer.SetManual(true);
            d->TimerLanDHCP.SetManual(true);
            sim.ClearLog();
            act(*d);
            ran = true;
            if (d->isVisible()) {
                EXPECT_TRUE(UserDriver::Click(d->LblSetup[SettingsDialog::kExitEntry]));
            }
            if (d->isVisible()) d->reject();
        });
        open();
        EXPECT_TRUE(ran);
    }

    // Runs act inside the next modal dialog of type D, which the caller then opens.
    template <class D>
    void InNextDialog(bool& ran, std::function<void(D&)> act) {
        UserDriver::WhenModal([&ran, act](QWidget* modal) {
            auto* d = qobject_cast<D*>(modal);
            if (!d) {
                ADD_FAILURE() << "the expected dialog did not open";
                modal->close();
                return;
            }
            act(*d);
            ran = true;
            if (d->isVisible()) d->reject();
        });
    }

    static void Click(QWidget* w) { EXPECT_TRUE(UserDriver::Click(w)); }
    // Types into the box without Enter.
    static void Type(QLineEdit* box, const QString& text) {
        EXPECT_TRUE(UserDriver::Type(box, text, false));
    }

    QStringList HexFrames(const AmpSim::Simulator& s) const {
        QStringList out;
        for (const auto& f : DeviceFrames(s)) out << ProgramTesting::Hex(f);
        return out;
    }
    const std::vector<Platform::RecordingMessageBox::Box>& Boxes() {
        return TestSupport::MessageBoxes().Shown();
    }

    // Contrast ratio of a caption's text against the fill of the shape it is drawn on (1 to 21);
    // 3 and more reads (the light grey captions on the grey fill give 3.3).
    static double Contrast(const QLabel* caption, const QWidget* shape) {
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        const double a = luminance(EditDesign::TextColor(caption));
        const double b = luminance(EditDesign::ShapeFill(shape));
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    }

    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
};
