// platform/dspengine.h — the DSP object of the device program: sample rate and the system data
// file data/sysdata.bin.
//
// sysdata.bin, little-endian: the 8 bytes "RPSYSDAT", u16 format version (1), u16 table count,
// then per table u16 table id, u32 byte length and the bytes. A file with any other magic or
// version, a length beyond the file's end or trailing bytes is not ours.
#pragma once
#include <QString>
#include <QtGlobal>
#include <map>
#include <vector>

namespace Platform {

class DspEngine {
public:
    static constexpr quint16 kSysDataVersion = 1;

    qint32 SampleRate = 0;  // Hz

    // 0 = loaded; 1 = the file is missing or unreadable; 2 = it is not a system data file of
    // this version. Nothing changes unless it loaded.
    qint32 LoadSysData(const QString& path);

    // The tables of the last file loaded, by table id.
    const std::map<quint16, std::vector<quint8>>& SysTables() const { return m_tables; }

private:
    std::map<quint16, std::vector<quint8>> m_tables;
};

}  // namespace Platform
