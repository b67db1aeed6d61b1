// The scope of one user edit: after a failed exchange, what the amplifier holds is shown.
#include "rackpilot/editwin/editscope.h"

#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"

namespace EditHandlers {

// The constructor takes a snapshot of the slot's held state, and the destructor uses it only if
// Connected fell from -1 to 0 in between. Settling comes first, then the redraw from the settled
// images. m_device is fixed here, so a selection changed during the edit cannot redirect the
// settling.
EditScope::EditScope(EditWindowControls& c, Unreachable whenUnreachable)
    : m_c(c),
      m_device(m_c.Slots.CurrentDevice),
      m_online(DeviceTables::IsValidSlot(m_device) &&
               DeviceTables::DeviceTable[m_device].Connected == -1),
      m_whenUnreachable(whenUnreachable),
      m_before(m_online ? DeviceSlots::TakeHeldState(m_device) : DeviceSlots::HeldState{}) {}

EditScope::~EditScope() {
    if (!m_online || DeviceTables::DeviceTable[m_device].Connected != 0) return;
    DeviceSlots::SettleLostReply(m_c.Curves.DeviceHooks, m_device, m_before,
                                 m_whenUnreachable == Unreachable::PutBack);
    // A closed window or another selected slot skips just the redraw; the images are already
    // settled.
    if (!m_c.FormLoaded || m_c.Slots.CurrentDevice != m_device) return;
    const DeviceLink::NoSend quiet;
    BlockCommands::RefreshDeviceView(m_c, m_device);
    BlockCommands::FillEditWindow(m_c, m_device);
    const qint16 ch = m_c.Slots.SelChannel[m_device];
    // Guards against a selection outside the eight channels.
    if (ch >= 0 && ch <= 7) PlotCurves::RefreshChannelPlot(m_c.Curves, m_device, ch);
}

}  // namespace EditHandlers
