// eqwizard/app/eqwizardapp.h — EqWizardApp, the tool's one composition root: checks the command
// line and the program folder, reads the hand-over file, creates the audio objects, the engine,
// the bridge client and the wizard window, loads the window and signs in to rackpilot's bridge.
// main() and the whole-tool tests build the tool through it.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "eqwizard/shell/toolcontext.h"

namespace Platform {
class AeqEngine;
class AudioDeviceList;
class SweepMeasurer;
}  // namespace Platform

namespace eqwizard {

class WizardWindow;
class WheelForwarder;
class ToolLink;

class EqWizardApp {
public:
    // endProcess ends the tool after its window closed (main: leave the event loop).
    explicit EqWizardApp(std::function<void(int code)> endProcess);
    ~EqWizardApp();

    // The start-up. arguments as the program got them (the program name first); programFolder
    // the folder of the running executable. False when the tool must end at once, without a
    // window: a bad command line or folder, a missing or refused hand-over file, a bridge that
    // refuses; stderr says which. Nothing is saved then.
    bool Start(const QStringList& arguments, const QString& programFolder);

    // The start-up facts Start worked out: the folders, the hand-over file, the decimal separator.
    const ToolContext& Context() const { return m_context; }
    WizardWindow* Wizard() const { return m_wizard.get(); }
    ToolLink* Client() const { return m_client.get(); }
    Platform::AeqEngine* Engine() const { return m_aeq.get(); }
    // The audio interfaces; tests set the simulated interface's behaviour through it.
    Platform::AudioDeviceList* AudioDevices() const { return m_asioDevices.get(); }

private:
    std::function<void(int)> m_endProcess;
    ToolContext m_context;
    std::unique_ptr<Platform::AudioDeviceList> m_asioDevices;
    std::unique_ptr<Platform::SweepMeasurer> m_sweep;
    std::unique_ptr<ToolLink> m_client;
    std::unique_ptr<Platform::AeqEngine> m_aeq;
    std::unique_ptr<WheelForwarder> m_wheel;
    std::unique_ptr<WizardWindow> m_wizard;
};

}  // namespace eqwizard
