// Whole-tool fixture: a temporary program folder (<home>/Bin, the two language tables above
// it) and a bridge server holding the launch token, answering every request with its echo.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/eqwizardapp.h"
#include "eqwizard/app/frmwizard.h"
#include "eqwizard/app/modaeqproject.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/modcommon.h"
#include "eqwizard/shell/modlanguage.h"
#include "eqwizard/shell/modlanguagestrings.h"
#include "eqwizard/shell/modmain.h"
#include "eqwizard/shell/modrxtxstate.h"
#include "eqwizard/shell/tests/handoverwriter.h"
#include "eqwizard/listen/modaeqlisten.h"
#include "eqwizard/plotengine/modaeqplotcalcolate.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "platform/bridge/tests/rawpeer.h"

namespace ToolTest {

using namespace eqwizard;
using Platform::BridgeServer;

constexpr qint16 kSlot = 5;

// A program folder: <home>/Bin holding the tool, the two language tables above it.
class ToolFolderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("Bin"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(EQWIZARD_DATA_DIR "/RackLanguagesAeq.ini"),
                                home.filePath("RackLanguagesAeq.ini")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RACKPILOT_DATA_DIR "/RackLanguages.ini"),
                                home.filePath("RackLanguages.ini")));
        qputenv("RACKPILOT_HOME", home.path().toUtf8());
        qputenv(Platform::kBridgeTokenEnv, Platform::BridgeTokenToHex(token));
        server = std::make_unique<BridgeTest::ServerThread>();
        server->Run([this](BridgeServer& s) {
            s.Authorize(kSlot, token);
            server->OnRequest = [](BridgeServer& s, qint32 id, quint64, const QByteArray& data) {
                s.Reply(id, data.left(5) + char(1));
            };
        });
    }
    void TearDown() override {
        server.reset();
        qunsetenv("RACKPILOT_HOME");
        qunsetenv(Platform::kBridgeTokenEnv);
        ModMain::ResetState();
        ModAEQDevice::ResetState();
        eqwizard::ModCommon::ResetState();
        eqwizard::ModLanguage::ResetState();
        eqwizard::ModLanguageStrings::ResetState();
        eqwizard::ModRxTx::ResetState();
        eqwizard::ModVar::ResetState();
        ModAEQAsio::ResetState();
        ModAEQSession::ResetState();
        eqwizard::ModAEQCommon::DeviceChangePending = false;
        eqwizard::ModAEQCommon::CurrentPage = 0;
        ModAEQListen::VerifyViewOn = 0;
        ModAEQPlotCalcolate::ResetModuleData();
        eqwizard::AeqResults::ResetState();
        ModAEQProject::ResetDesignState();
    }
    QString HandOver() const { return home.filePath("Bin/bin.ini"); }
    bool WriteHandOver(const QString& name = QStringLiteral("Amp1")) {
        HandOverTest::Device d;
        d.Slot = kSlot;
        d.Channel = 5;
        d.Name = name;
        d.Port = server->Port;
        return HandOverTest::Write(HandOver(), d);
    }
    // Overwrites the 16-bit word at byte offset at of the hand-over file.
    void PatchWord(int at, qint16 v) {
        QFile f(HandOver());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
        f.seek(0);
        f.write(b);
    }
    // The server sends the device-changed notice; true once the tool echoed it.
    bool SendChangeNotice(quint8 flags) {
        std::atomic<qint32> status{-1};
        server->Post([&, flags](BridgeServer& s) {
            QByteArray buf(6, 0);
            const char notice[6] = {kSlot, 0x46, 35, 0, 0, char(flags)};
            qint32 r = s.Send(kSlot, QByteArray(notice, 6));
            if (r == 0) r = s.Receive(kSlot, buf);
            status = r;
        });
        return QTest::qWaitFor([&] { return status != -1; }, 5000) && status == 0;
    }

    const Platform::BridgeToken token = Platform::NewBridgeToken();
    QTemporaryDir home;
    std::unique_ptr<BridgeTest::ServerThread> server;
};

}  // namespace ToolTest
