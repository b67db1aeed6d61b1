// rackpilot/editwin/toolbaractions.h — ToolbarActions: what the edit window's toolbar and its
// whole-device controls do: the whole-device dialogs, panel and interface locks, admin login,
// factory recall, identify while held, standby and wake, power save, and the engineering windows.
#pragma once
#include <QtGlobal>

struct EditWindowControls;
class PlotDock;
struct SharedWindowState;
namespace MainWindowState {
struct ServiceHooks;
}

class ToolbarActions {
public:
    // shared: the main window's flags (the firmware window's mark), mainServices: the main
    // window's hooks (the engineering windows); both outlive the actions.
    ToolbarActions(EditWindowControls& c, PlotDock& dock, SharedWindowState& shared,
                   const MainWindowState::ServiceHooks& mainServices)
        : m_c(c), m_dock(dock), m_shared(shared), m_mainServices(mainServices) {}

    // The toolbar pictures, identify, the standby picture and cover, the test labels and the
    // power-save buttons connected; the standby picture placed on the fixed strip.
    void ConnectToolbarControls();
    // index is an EditToolbar item.
    void ToolbarImage_Click(qint16 index);

    qint16 IdentifyHeld = 0;  // -1 while the identify button is held

private:
    void ImageButtonIdentify_Press();
    void ImageButtonIdentify_Release();
    void ImageStandby_Click();
    void Wake_Click();  // the cover's WAKE UP and caption: out of standby, never into it
    void BtnPowerSave_Click();
    void LabelTestWrite_Click();
    void LabelTestRead_Click();
    void FactoryRecall(qint16 d);
    void AdminLogin(qint16 d);
    void ProgramPasswordPrompt(qint16 d);

    EditWindowControls& m_c;
    PlotDock& m_dock;
    SharedWindowState& m_shared;
    const MainWindowState::ServiceHooks& m_mainServices;
};
