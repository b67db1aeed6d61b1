/*
 * Gathers what the upload button sends and hands it to CorrectionUpload. On the listen page the
 * data comes from the loaded stored correction, which must first fit the channel; on other pages
 * it comes from the engine's results. The channel, correction type and reset choice are read at
 * the moment of the click.
 */
#include "eqwizard/app/toolbarupload.h"

#include <QTimer>

#include "eqwizard/app/designformstate.h"
#include "eqwizard/app/fircrossoverquestion.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/listenloader.h"
#include "platform/msgbox.h"

namespace eqwizard {

namespace {
constexpr qint16 kListenPage = 3;
}  // namespace

// A stored correction is checked against the channel before anything is sent.
bool ListenFileFitsChannel(const DeviceState& device, const CorrectionUpload::UploadData& data,
                           const LanguageTable& language) {
    const qint16 ch = device.AeqChannel;
    const char* refusal = nullptr;
    // A filter of exactly the maximum length passes. The first refusal found is the one shown, so
    // the sections are examined only when the taps fit, and only if there are any.
    if (qint64(data.FirTaps.size()) > device.FirTapsMax(ch))
        refusal = "StrMsgBox_15";
    else if (!data.IirFreq.empty() &&
             !AeqLoader::SectionsAreSendable(data.IirFreq, data.IirQCode, data.IirGainCode,
                                             device.GetPeqBandCount(ch)))
        refusal = "StrMsgBox_16";
    if (!refusal) return true;
    Platform::MsgBox(language.GetLangText(QString::fromLatin1(refusal)), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation,
                     language.GetLangText(QStringLiteral("StrMsgBox_14")));
    return false;
}

void ToolbarUpload::Upload() {
    if (m_busy.isActive() || !m_client) return;  // the engine is computing
    const bool listenPage = m_navigation.CurrentPage == kListenPage;
    CorrectionUpload::UploadData data;
    if (listenPage) {
        data = ListenCurves::ListenUploadData(m_listen);
        // The user has already been told the reason, so this just stops before sending.
        if (!ListenFileFitsChannel(m_device, data, m_context.Language)) return;
    } else if (m_engine) {
        data = CorrectionUpload::EngineUploadData(&m_engine->Results());
    }
    const qint32 kind = m_form.AeqTypeParams.CorrType;
    // The design page's reset setting wins when the page exists, otherwise the form's is used. The
    // overwrite question is passed as a callback, so it appears only if the upload calls it.
    CorrectionUpload::UploadFromToolbar(
        *m_client, m_device, m_context.AeqFolder, m_device.AeqChannel, kind, data,
        (m_page ? m_page->Iir.IirResetUnused : m_form.IirResetUnused) == 1, listenPage,
        m_designInDevice,
        [this] { return ConfirmFirOverwrite(m_askAgain, m_context.Language, &m_parent); },
        m_context.Language);
}

}  // namespace eqwizard
