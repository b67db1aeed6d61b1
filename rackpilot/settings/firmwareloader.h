// rackpilot/settings/firmwareloader.h — the firmware loader behind the firmware-update window: configure,
// then load a firmware file into the device on a serial port at a baud rate, with progress and
// the result raised on the calling (GUI) thread while the load runs.
#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

namespace Platform {

class FirmwareLoader {
public:
    virtual ~FirmwareLoader() = default;
    virtual void Configure(quint8 value) = 0;
    // False when this loader cannot flash any device: the update is refused before the device
    // is released or its link touched.
    virtual bool CanLoad() const { return true; }
    // Loads the file at path (handed over as it stands, never through a shell) into the device
    // on port ("COM" and its number) at baud. Returns when the load has ended: 0 loaded, any
    // other value failed. Meanwhile FwLoadProgress: code 0 progress (status text, percent
    // 0..100), codes 1..8 the failure.
    virtual qint32 LoadSerial(const QString& path, const QString& port, qint32 baud) = 0;

    std::function<void(qint32 code, const QString& text, qint32 percent)> FwLoadProgress;

protected:
    void Progress(qint32 code, const QString& text, qint32 percent) {
        if (FwLoadProgress) FwLoadProgress(code, text, percent);
    }
};

// The loader the program uses: the amplifiers' boot-loader protocol is not available, so every
// load ends at once with code 8, "update not available".
class UnavailableFirmwareLoader : public FirmwareLoader {
public:
    static constexpr qint32 kNotAvailable = 8;
    void Configure(quint8) override {}
    bool CanLoad() const override { return false; }
    qint32 LoadSerial(const QString&, const QString&, qint32) override {
        Progress(kNotAvailable, QString(), 0);
        return kNotAvailable;
    }
};

}  // namespace Platform
