// eqwizard/app/wizardstore.cpp — FrmWizard's toolbar commands that keep and send corrections:
// the upload of the current correction to the device through rackpilot.
#include <QEvent>
#include <QLabel>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/frmwarning.h"
#include "eqwizard/app/frmwizard.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/modcommon.h"
#include "eqwizard/shell/modmain.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "platform/aeq/aeqengine.h"

namespace eqwizard {

namespace {
constexpr int kUploadButton = 2;
constexpr qint16 kListenPage = 3;
}  // namespace

void FrmWizard::ConnectStoreButtons() {
    if (QLabel* upload = Image(QStringLiteral("ImageBtn(2)"))) upload->installEventFilter(this);
}

bool FrmWizard::StoreButtonEvent(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    if (watched == Image(QStringLiteral("ImageBtn(2)"))) {
        ImageBtn_Click(kUploadButton);
        return true;
    }
    return false;
}

void FrmWizard::ImageBtn_Click(int Index) {
    if (Index != kUploadButton) return;
    if (TimerProcessing.isActive() || !m_services.Client) return;  // the engine is computing
    const bool listenPage = ModAEQCommon::CurrentPage == kListenPage;
    ModAEQDevice::UploadData data;
    if (listenPage) {
        data = ModAEQListen::ListenUploadData();
    } else if (m_services.gAeq) {
        const Platform::AeqEngineResults& r = m_services.gAeq->Results();
        if (r.AeqReady) {
            data.FirTaps = r.AeqFirTaps;
            data.IirFreq = r.AeqIirFreq;
            data.IirGainCode = r.AeqIirGainCode;
            data.IirQCode = r.AeqIirQCode;
        }
    }
    const qint32 kind = ModAEQProject::AeqTypeParams.CorrType;
    ModAEQDevice::UploadFromToolbar(*m_services.Client, ModMain::DeviceSlot,
                                    ModAEQDevice::AeqChannel, kind, data,
                                    ModAEQProject::IirResetUnused == 1, listenPage, [this] {
                                        ModCommon::WarningAnswer = 7;
                                        FrmWarning warning(this);
                                        warning.exec();
                                        return ModCommon::WarningAnswer == 6;
                                    });
}

}  // namespace eqwizard
