// rackpilot/mainwin/searchdialog.h — SearchDialog, the modal "Search Device(s)" dialog: scans a
// range of IPv4 addresses on the device port, identifies each amplifier that answers and
// keeps it among its results (1..32). It changes nothing in the device list.
// Opener: DeviceLink::Busy at -1, exec(), then it takes the listed Results() when Searched().
#pragma once
#include <QDialog>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

#include "platform/tcplink.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    // An IPv4 scan range: first address (0..3) and last address (4..7).
    using Range = std::array<qint16, 8>;
    static constexpr Range kDefaultRange = {192, 168, 0, 1, 192, 168, 0, 253};

    // range: shown at start and set by a search; the opener keeps it between openings.
    // localAddresses: test hook in place of the PC's own addresses.
    explicit SearchDialog(Range& range, QWidget* parent = nullptr,
                          std::optional<QStringList> localAddresses = std::nullopt);

    // Handlers.
    void LinkCheck_Click(qint16 Index);
    void TextSeveralIP_Change(qint16 Index);
    void LabelButton_Click(qint16 Index);  // 0 OK (search), 1 CLOSE
    void TimeoutTimer_Timer();
    void ScanLink_ScanResponse(const QStringList& HostFound);
    void ApplyLinkChoice(qint16 index);

    // Connects the dialog's own link slot to address and identifies the amplifier there: its
    // identify reply when it answered, bit 3 of its model byte is clear and its model code is
    // one the program knows (0..8); nullopt otherwise.
    std::optional<DeviceFrame::IdentifyReply> QueryDevice(const QString& address, qint16 slot);
    // One command on the dialog's own link, one attempt, and its reply. Status 0 success; -1
    // failure (Results()[slot].Connected := 0; the connection stays open).
    DeviceLink::DeviceReply SearchExchange(qint16 slot, quint8 cmd, const std::array<quint8, 8>& p);

    // Addresses of range, less those of listed devices (slots 1..32), in ascending order; at
    // most 256.
    static QStringList SearchAddressList(const Range& range);

    // Test hook: the search time-out (10000 ms).
    void SetSearchTimeoutMs(int ms) { m_timeoutMs = ms; }
    bool CloseAllowed() const { return m_closeAllowed != 0; }
    // OK started a search and CLOSE was not clicked after it: the opener takes the results.
    bool Searched() const { return m_searched; }
    // The amplifiers found (Listed -1), reset when the dialog loads.
    const DeviceTables::SearchResults& Results() const { return m_results; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;  // Escape: the same as the close box

private:
    void BuildWidgets();
    void Form_Load(const std::optional<QStringList>& localAddresses);
    void Unload();
    void SetControlsEnabled(bool enabled);
    void SetBoxText(int index, const QString& text);
    void HoldLastAtFirst();  // the last field takes the first's last number when below it
    void ShowStatus(const QString& text);
    void StoreResult(qint16 index, const QString& address, const DeviceFrame::IdentifyReply& id);

    Range& m_range;
    Platform::TcpLink ScanLink;
    QStringList m_localAddresses;
    QString m_hostAddress;
    QString m_prefix;
    qint16 m_resultIndex = 0;
    qint16 m_closeAllowed = -1;
    bool m_searched = false;
    DeviceTables::SearchResults m_results{};
    quint8 m_busId = 0;
    bool m_loading = false;
    int m_timeoutMs = 10000;

    std::array<QLineEdit*, 8> TextSeveralIP{};
    std::array<QCheckBox*, 2> LinkChecks{};
    QFrame* FrameIp = nullptr;
    std::array<QLabel*, 2> LabelHostTxt{};
    QLabel* LabelHost = nullptr;
    std::array<QLabel*, 2> RangeCaptions{};
    QLabel* StatusLabel = nullptr;
    std::array<QPushButton*, 2> LabelButton{};
    QTimer* TimeoutTimer = nullptr;
};
