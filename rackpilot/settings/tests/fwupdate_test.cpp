// The firmware window's own refusals and the program's loader: an empty file is refused and
// kept, a device on no port is not handed to the loader, and the program's loader says that
// flashing is not available before it lets go of the device.
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/settings/fwupdatedemo.h"
#include "rackpilot/settings/settingsparts.h"
#include "rackpilot/settings/tests/fakefirmwareloader.h"

namespace {
class FwUpdateTest : public SimDeviceTest {
protected:
    static constexpr qint16 kSlot = 1;
    void SetUp() override {
        SimDeviceTest::SetUp();
        language.Texts = BuildLanguageTexts(InstalledLanguageTable());
        ListLan(kSlot, 0);
        ASSERT_TRUE(dir.isValid());
        TestSupport::MessageBoxes().Clear();
    }
    QString File(const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(FwUpdateTest, RefusalsAndTheProgramsLoader) {
    auto fake = std::make_unique<TestSupport::FakeFirmwareLoader>("result:0");
    TestSupport::FakeFirmwareLoader* loader = fake.get();
    FwUpdateDemo w(kSlot, std::move(fake), language.Table());
    const QString empty = File("empty.sfu", {});
    TestSupport::FileDialogs().QueueAnswer(empty);
    w.ImageLoad_Click();
    EXPECT_EQ(w.LabelNameFile->text(), "Search .sfu file");
    EXPECT_TRUE(QFile::exists(empty));  // refused, never deleted

    // Not connected and no port answers: "device not found", and the loader is not called.
    qputenv("RACKPILOT_COM_PORTS", "1=/nonexistent/tty");
    TestSupport::FileDialogs().QueueAnswer(File("a.sfu", "x"));
    w.ImageLoad_Click();
    w.ImageSetDefault_Click();
    qunsetenv("RACKPILOT_COM_PORTS");
    EXPECT_TRUE(loader->Loads.isEmpty());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              language.Table().Text("StrDevicenotfound"));

    ConnectLan(kSlot);
    DeviceTables::DeviceTable[kSlot].ComPort = 4;
    FwUpdateDemo program(kSlot, std::make_unique<Platform::UnavailableFirmwareLoader>(),
                         language.Table());
    TestSupport::FileDialogs().QueueAnswer(File("b.sfu", "x"));
    program.ImageLoad_Click();
    TestSupport::MessageBoxes().Clear();
    sim.ClearLog();
    program.ImageSetDefault_Click();
    EXPECT_TRUE(sim.Frames().empty());  // no release: the refusal comes before the link
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              language.Table().Text("StrFirmwareupdatenotavailable"));
    EXPECT_EQ(program.StatusLine->text(), language.Table().Text("StrStatus") + ":");
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_TRUE(DeviceLink::TcpLink.IsConnected(kSlot));
}
}  // namespace
