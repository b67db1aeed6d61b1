#include "eqwizard/app/eqwizardapp.h"

#include <QDir>
#include <cstdio>

#include "common/folders/appfolders.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/localefacts.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/widgets/wheelforwarder.h"
#include "platform/audio/audiodevicelist.h"
#include "platform/audio/sweepmeasurer.h"
#include "platform/filedialog.h"

namespace eqwizard {

EqWizardApp::EqWizardApp(std::function<void(int)> endProcess)
    : m_endProcess(std::move(endProcess)) {}

namespace {
// A refused start ends the tool without a window; stderr says why.
void Refused(const char* why) { std::fprintf(stderr, "eqwizard: not started: %s\n", why); }
}  // namespace

EqWizardApp::~EqWizardApp() {
    m_wizard.reset();  // before the services it holds
    Platform::SetReplaceQuestion(nullptr);
}

bool EqWizardApp::Start(const QStringList& arguments, const QString& programFolder) {
    // The command line names the slot and port; the hand-over file, read below, gives the
    // address the tool then uses.
    if (!ToolStartup::ParseCommandLine(ToolStartup::CommandLineText(arguments))) {
        Refused("it is started by rackpilot with a device slot and a bridge port");
        return false;
    }
    const auto base = ToolStartup::BaseFolderOf(QDir::cleanPath(programFolder));
    if (!base) {
        Refused(qPrintable(QStringLiteral("its folder %1 is not a folder named Bin")
                               .arg(QDir::cleanPath(programFolder))));
        return false;
    }
    QDir::setCurrent(*base);

    // The shipped data, the user's files and the hand-over file as rackpilot finds them (the
    // folder above Bin in the portable layout).
    const Platform::AppFolders folders = Platform::FindAppFolders(Platform::AppProgram::EqWizard);
    m_context.BaseFolder = folders.dataFolder;
    m_context.HandOverPath = folders.handOverFile;
    std::optional<ToolStartup::HandOver> handOver = ToolStartup::ReadBinIni(m_context.HandOverPath);
    if (!handOver) {
        Refused(qPrintable(QStringLiteral("no usable hand-over file at %1 (rackpilot writes it "
                                          "when it starts the tool)")
                               .arg(m_context.HandOverPath)));
        return false;
    }
    DeviceState& device = handOver->Device;
    m_context.AeqFolder = folders.userFolder + QStringLiteral("/AEQ");
    m_context.DecimalComma = LocaleFacts::UserDecimalComma();
    // Nothing else creates the tool's state folder; without it no state file could be kept.
    Platform::MakeFolderPath(m_context.TmpFolder(), false);
    m_context.LoadLanguage(handOver->Language);

    // A save asks before it replaces a file, as the name dialog asks for presets.
    Platform::SetReplaceQuestion([this](const QString& fileName) {
        return fileName + QLatin1Char(' ') +
               m_context.Language.GetLangText(QStringLiteral("StrCaptionSave_5")) +
               QStringLiteral(".\r\n") +
               m_context.Language.GetLangText(QStringLiteral("StrCaptionSave_6"));
    });

    // The window's objects, in the order its load creates them.
    m_asioDevices = std::make_unique<Platform::AudioDeviceList>();
    // A simulated amplifier's tap, when there is one, plays the tool's own channel.
    Platform::SimulatedInterfaceConfig simulation = Platform::DefaultSimulation();
    simulation.AmpChannel = device.AeqChannel;
    m_asioDevices->SetSimulation(std::move(simulation));
    m_sweep = std::make_unique<Platform::SweepMeasurer>(*m_asioDevices);
    m_client = std::make_unique<ToolLink>(handOver->Bridge, m_context.HandOverPath);
    // A later hand-over file sets the language of the lookups; the built texts stay.
    QObject::connect(
        m_client.get(), &ToolLink::LanguageRead, m_client.get(),
        [this](qint16 languageIndex) { m_context.Language.LanguageIndex = languageIndex; });
    m_aeq = std::make_unique<Platform::AeqEngine>();
    m_wheel = std::make_unique<WheelForwarder>();

    WizardServices services;
    services.Client = m_client.get();
    services.AudioDevices = m_asioDevices.get();
    services.Sweep = m_sweep.get();
    services.gAeq = m_aeq.get();
    services.WheelHook = m_wheel.get();
    // The interface is let go, the object stays: a dialog or a tick that runs on after the
    // window closed (inside a message box's event loop) still finds it, idle.
    services.CloseAudio = [this] { m_sweep->Stop(); };
    services.EndProcess = m_endProcess;
    m_wizard = std::make_unique<WizardWindow>(m_context, std::move(services));
    m_wizard->Device = std::move(device);
    StateFileStore::LoadAsioTmp(m_context.TmpFolder(), m_wizard->Audio);
    m_wizard->Form_Load();
    m_wizard->show();

    if (!m_client->ConnectToServer()) {
        Refused("rackpilot's bridge did not admit it");
        return false;
    }
    return true;
}

}  // namespace eqwizard
