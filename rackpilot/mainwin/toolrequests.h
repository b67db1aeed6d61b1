// rackpilot/mainwin/toolrequests.h — the answer to one request of eqwizard: the frame decoded,
// the request checked and applied through WizardRequests, the answer encoded.
//
// Not answered at all: a frame that does not decode, of another slot or id byte. Refused with
// the empty answer: a wrong length, a
// device-changing request while the tool's channel is locked or the tool guard refuses it (edit
// window closed, another slot), a PEQ band out of range, and a forwarded device command the tool
// has no use for.
#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <optional>

#include "common/bridge/bridgeframe.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/link/toolsession.h"

namespace AutoUpdates {
class LiveViews;
}
namespace PlotCurves {
class CurveStore;
}

class ToolRequests {
public:
    // session (not owned): the slot and channel the tool serves, which the guard checks;
    // curves (not owned): the main window's, where an upload's curves are kept; slotState (not
    // owned): the main window's, the pages the slots show; blockServices (not owned): the block
    // routines' hooks; views (not owned): where a slot read back after a lost reply is shown
    // again, and the edit window the tool's changes show on.
    ToolRequests(const ToolSession& session, PlotCurves::CurveStore& curves,
                 const DeviceSlots::SlotState& slotState,
                 const BlockCommands::ServiceHooks& blockServices, AutoUpdates::LiveViews& views)
        : m_session(session),
          m_curves(curves),
          m_slots(slotState),
          m_blockServices(blockServices),
          m_views(views) {}

    struct Answer {
        QByteArray Frame;        // empty: refused
        bool NotStored = false;  // an upload the amplifier did not take completely
    };
    // The answer to request, a frame the tool of slot (1..32) sent; nullopt: none is due.
    std::optional<Answer> AnswerRequest(qint16 slot, const QByteArray& request);

private:
    QByteArray ForwardedFrameAnswer(qint16 slot, const Platform::BridgeFrame& request,
                                    const QByteArray& bytes);

    const ToolSession& m_session;
    PlotCurves::CurveStore& m_curves;
    const DeviceSlots::SlotState& m_slots;
    const BlockCommands::ServiceHooks& m_blockServices;
    AutoUpdates::LiveViews& m_views;
};
