// eqwizard/app/toolbarupload.h — ToolbarUpload: the toolbar's upload of a correction to the tool's
// channel through rackpilot: the design page's latest correction, or on the listen page the
// loaded stored one, checked first against the channel's limits.
#pragma once
#include <memory>

#include "eqwizard/store/aequpload.h"

class QTimer;
class QWidget;
struct ListenState;

namespace Platform {
class AeqEngine;
}  // namespace Platform

namespace eqwizard {

class DesignPage;
class ToolLink;

// A stored correction fits the tool's channel (its FIR taps and IIR sections); otherwise a
// message says why and the answer is false.
bool ListenFileFitsChannel(const CorrectionUpload::UploadData& data);

class ToolbarUpload {
public:
    // Sends through client (none: nothing is sent) the correction of engine, with the IIR option
    // of page (none yet: the state files'); nothing while busy runs (the engine computes). The
    // crossover question opens over parent. A complete upload sets designInDevice.
    ToolbarUpload(ToolLink* client, Platform::AeqEngine* engine,
                  const std::unique_ptr<DesignPage>& page, const ListenState& listen,
                  bool& designInDevice, const QTimer& busy, QWidget& parent)
        : m_client(client),
          m_engine(engine),
          m_page(page),
          m_listen(listen),
          m_designInDevice(designInDevice),
          m_busy(busy),
          m_parent(parent) {}

    // Uploads the current correction (the listen page's loaded one on the listen page).
    void Upload();

private:
    ToolLink* m_client;
    Platform::AeqEngine* m_engine;
    const std::unique_ptr<DesignPage>& m_page;
    const ListenState& m_listen;
    bool& m_designInDevice;
    const QTimer& m_busy;
    QWidget& m_parent;
};

}  // namespace eqwizard
