// systemtests/handoverwriter.h — writes a hand-over file with rackpilot's own writer,
// for one device in rackpilot's device table, the way its AEQ launch does.
#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "common/device/programimage.h"
#include "eqwizard/shell/tests/handoverwriter.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/toolsession.h"

namespace RackpilotHandOver {

// The same device description the tool's own tests write their files from.
using HandOverTest::Device;

// The port the writer stores is its bridge server's.
class PortOnlyServer : public Handover::ToolServer {
public:
    explicit PortOnlyServer(qint32 port) : m_port(port) {}
    qint32 Port() const override { return m_port; }
    qint16 ClientFlag(qint16) const override { return 0; }
    void AuthorizeTool(qint16, const Platform::BridgeToken&) override {}
    QByteArray WriteDataToClient(qint32, const QByteArray&, qint16, qint16,
                                 qint32& result) override {
        result = 1;
        return {};
    }
    void WatchLaunch(qint16, qint64) override {}

private:
    qint32 m_port;
};

// Writes path for d with Handover::WriteBinIni; rackpilot's state is reset afterwards.
inline bool Write(const QString& path, const Device& d) {
    for (const auto& [offset, value] : d.ProgramBytes)
        DeviceTables::ProgramImages[std::size_t(d.Slot)][std::size_t(offset)] = value;
    DeviceEntry& e = DeviceTables::DeviceTable[std::size_t(d.Slot)];
    e.Listed = -1;
    e.Connected = -1;
    e.Link = d.Link;
    e.Address = d.Address;
    e.Name = d.Name;
    PortOnlyServer server(d.Port);
    ToolSession tool;
    tool.Server = &server;
    const bool ok = Handover::WriteBinIni(tool, path, d.Slot, d.Channel, d.Language);
    DeviceTables::ResetState();
    return ok;
}

}  // namespace RackpilotHandOver
