// eqwizard/app/toolbarupload.h — ToolbarUpload: the toolbar's upload of a correction to the tool's
// channel through rackpilot: the design page's latest correction, or on the listen page the
// loaded stored one, checked first against the channel's limits.
#pragma once
#include <memory>

#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/store/aequpload.h"

class QTimer;
class QWidget;
struct ListenState;

namespace Platform {
class AeqEngine;
}  // namespace Platform

namespace eqwizard {

struct DesignFormState;

struct WizardNavigation;
struct AskAgainChoice;
class DesignPage;
class ToolLink;
struct DeviceState;

// A stored correction fits the channel of device (its FIR taps and IIR sections); otherwise a
// message says why and the answer is false.
bool ListenFileFitsChannel(const DeviceState& device, const CorrectionUpload::UploadData& data,
                           const LanguageTable& language);

class ToolbarUpload {
public:
    // Sends through client (none: nothing is sent) to the channel of device the correction of
    // engine, with the IIR option of page (none yet: the state files'); nothing while busy runs
    // (the engine computes); navigation tells whether the listen page is shown. The crossover
    // question opens over parent. A complete upload sets designInDevice. form holds the
    // correction type chosen and the state files' IIR option.
    ToolbarUpload(const ToolContext& context, ToolLink* client, DeviceState& device,
                  Platform::AeqEngine* engine, const std::unique_ptr<DesignPage>& page,
                  const ListenState& listen, bool& designInDevice, const QTimer& busy,
                  const WizardNavigation& navigation, AskAgainChoice& askAgain, QWidget& parent,
                  const DesignFormState& form)
        : m_context(context),
          m_client(client),
          m_device(device),
          m_engine(engine),
          m_page(page),
          m_listen(listen),
          m_designInDevice(designInDevice),
          m_busy(busy),
          m_navigation(navigation),
          m_askAgain(askAgain),
          m_parent(parent),
          m_form(form) {}

    // Uploads the current correction (the listen page's loaded one on the listen page).
    void Upload();

private:
    const ToolContext& m_context;
    ToolLink* m_client;
    DeviceState& m_device;
    Platform::AeqEngine* m_engine;
    const std::unique_ptr<DesignPage>& m_page;
    const ListenState& m_listen;
    bool& m_designInDevice;
    const QTimer& m_busy;
    const WizardNavigation& m_navigation;
    AskAgainChoice& m_askAgain;  // the crossover question's switch
    QWidget& m_parent;
    const DesignFormState& m_form;
};

}  // namespace eqwizard
