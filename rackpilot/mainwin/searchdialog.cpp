/*
 * Scans a range of IPv4 addresses that the user types and identifies each host that answers.
 * LabelButton_Click checks the boxes, writes the range back through m_range, which the opener
 * owns, and starts ScanLink. The scan's response then drives one connect and identify exchange
 * after another, and the replies land in m_results from index 1. From the start of a scan until
 * its response or the time-out, m_closeAllowed is 0 and the dialog refuses to close. Unload ends
 * the dialog with QDialog::Rejected even after a good search, so the opener must read Searched()
 * and Results(), not the return value of exec().
 */
#include "rackpilot/mainwin/searchdialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/device/deviceframe.h"
#include "platform/color.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/mainwin/ipoctetfilter.h"

namespace {

constexpr qint16 kTcpIp = 1;
constexpr int kSlots = DeviceTables::kSlotCount;
// Index 0 of the result table stays unused: results are numbered from 1, as the device slots are.
constexpr int kMaxResults = kSlots - 1;
constexpr int kMaxAddresses = 256;
constexpr int kConnectTimeoutMs = 1000;
constexpr int kScanTimeoutMs = 500;
constexpr quint32 kTickedBack = 0x1CA0FA;
constexpr quint32 kUntickedBack = 0xC0C0C0;
const QString kNoNetwork = QStringLiteral("127.0.0.1");

QString Text(const char* key) { return LanguageTable::GetString(QLatin1String(key)); }

// Strips spaces only, unlike QString::trimmed(), which also removes tabs and line ends. A name
// made of nothing but spaces becomes empty.
QString Trimmed(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    while (s.startsWith(QLatin1Char(' '))) s.remove(0, 1);
    return s;
}

}  // namespace

SearchDialog::SearchDialog(Range& range, QWidget* parent, std::optional<QStringList> localAddresses)
    : QDialog(parent), m_range(range) {
    // The widgets must exist before Form_Load, which writes texts and states into them.
    BuildWidgets();
    Form_Load(localAddresses);
}

void SearchDialog::BuildWidgets() {
    setWindowTitle(QStringLiteral("Search Device(s)"));
    auto* top = new QVBoxLayout(this);
    auto* checks = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        LinkChecks[i] =
            new QCheckBox(i == 0 ? QStringLiteral("USB") : QStringLiteral("TCP/IP"), this);
        LinkChecks[i]->setObjectName(i == 0 ? QStringLiteral("LinkCheckUsb")
                                            : QStringLiteral("LinkCheckTcpIp"));
        LinkChecks[i]->setAutoFillBackground(true);
        // clicked is emitted for the user's clicks but not for setChecked(), so code that ticks or
        // unticks a box has to call ApplyLinkChoice itself.
        connect(LinkChecks[i], &QCheckBox::clicked, this,
                [this, i] { LinkCheck_Click(qint16(i)); });
        checks->addWidget(LinkChecks[i]);
    }
    checks->addStretch();  // each box only as wide as its mark and caption, where it takes clicks
    top->addLayout(checks);
    auto* host = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        LabelHostTxt[i] = new QLabel(this);
        LabelHostTxt[i]->setTextFormat(Qt::PlainText);
    }
    LabelHost = new QLabel(this);
    LabelHost->setTextFormat(Qt::PlainText);
    LabelHost->setObjectName(QStringLiteral("LabelHost"));
    host->addWidget(LabelHostTxt[0]);
    host->addWidget(LabelHost);
    top->addLayout(host);

    FrameIp = new QFrame(this);
    FrameIp->setObjectName(QStringLiteral("FrameIp"));
    auto* grid = new QGridLayout(FrameIp);
    grid->addWidget(LabelHostTxt[1], 0, 0, 1, 5);
    for (int row = 0; row < 2; ++row) {
        RangeCaptions[row] = new QLabel(FrameIp);
        RangeCaptions[row]->setTextFormat(Qt::PlainText);
        grid->addWidget(RangeCaptions[row], row + 1, 0);
        for (int f = 0; f < 4; ++f) {
            const int i = row * 4 + f;
            TextSeveralIP[i] = new QLineEdit(FrameIp);
            TextSeveralIP[i]->setObjectName(QStringLiteral("TextSeveralIP_%1").arg(i));
            TextSeveralIP[i]->setMaxLength(3);
            // Boxes 4 to 6 repeat boxes 0 to 2, so a range varies in its last number only.
            TextSeveralIP[i]->setReadOnly(i >= 4 && i <= 6);
            // textChanged also fires for setText(), which is how a correction made in the handler
            // gets checked in turn.
            connect(TextSeveralIP[i], &QLineEdit::textChanged, this,
                    [this, i] { TextSeveralIP_Change(qint16(i)); });
            if (i == 7)
                connect(TextSeveralIP[i], &QLineEdit::editingFinished, this,
                        &SearchDialog::HoldLastAtFirst);
            grid->addWidget(TextSeveralIP[i], row + 1, f + 1);
        }
    }
    top->addWidget(FrameIp);

    StatusLabel = new QLabel(this);
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    top->addWidget(StatusLabel);
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        LabelButton[i] = new QPushButton(this);
        LabelButton[i]->setObjectName(i == 0 ? QStringLiteral("ButtonOk")
                                             : QStringLiteral("ButtonClose"));
        // An auto-default button would be pressed by Enter in an address box, starting a search
        // while the range is still being edited.
        LabelButton[i]->setAutoDefault(false);
        connect(LabelButton[i], &QPushButton::clicked, this,
                [this, i] { LabelButton_Click(qint16(i)); });
        buttons->addWidget(LabelButton[i]);
    }
    top->addLayout(buttons);

    TimeoutTimer = new QTimer(this);
    TimeoutTimer->setSingleShot(false);
    connect(TimeoutTimer, &QTimer::timeout, this, &SearchDialog::TimeoutTimer_Timer);
    connect(&ScanLink, &Platform::TcpLink::ScanResponse, this,
            &SearchDialog::ScanLink_ScanResponse);
}

void SearchDialog::Form_Load(const std::optional<QStringList>& localAddresses) {
    LabelHostTxt[0]->setText(Text("StrHostAddress") + QLatin1Char(':'));
    LabelHostTxt[1]->setText(Text("StrSearchIPintherange") + QLatin1Char(':'));
    RangeCaptions[0]->setText(Text("StrFrom") + QLatin1Char(':'));
    RangeCaptions[1]->setText(Text("StrTo") + QLatin1Char(':'));
    LabelButton[0]->setText(Text("StrOK"));
    LabelButton[1]->setText(Text("StrCLOSE"));

    if (ScanLink.Init(kSlots) != 0) {
        Platform::MsgBox(QStringLiteral("Wrong TCP initialization!"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Critical, QStringLiteral("NetLinkTool"));
        m_closeAllowed = -1;
        // This runs inside the constructor, before exec(), where ending the dialog would have no
        // lasting effect. The queued call waits for the event loop and closes the dialog from
        // there.
        QMetaObject::invokeMethod(this, &SearchDialog::Unload, Qt::QueuedConnection);
        return;
    }
    for (DeviceEntry& e : m_results) {
        e.Link = 255;
        e.ComPort = 0;
        e.ModelCode = 0;
        e.Listed = 0;
        e.UniqueId.clear();
    }
    m_localAddresses = localAddresses ? *localAddresses : Platform::TcpLink::LocalAddresses();
    // The first local address stands for the PC. With none, the loopback address takes its place
    // and serves as the mark for "no network" in the checks below.
    m_hostAddress = m_localAddresses.value(0, kNoNetwork);
    LabelHost->setText(m_hostAddress);

    // While this is set the change handler returns at once. Otherwise each box would be corrected
    // against neighbours that are not filled in yet.
    m_loading = true;
    for (int i = 0; i < 8; ++i) TextSeveralIP[i]->setText(QString::number(m_range[i]));
    m_loading = false;

    StatusLabel->setText(Text("StrSearchingDevicepleasewait") + QStringLiteral("......"));
    StatusLabel->hide();
    LinkChecks[0]->setChecked(false);
    // Without a network the box starts unticked, so the ApplyLinkChoice calls below hide the
    // address frame without showing the message box.
    LinkChecks[1]->setChecked(m_hostAddress != kNoNetwork);
    ApplyLinkChoice(0);
    ApplyLinkChoice(1);
    LinkChecks[0]->setEnabled(false);
    LinkChecks[1]->setEnabled(false);
    m_searched = false;
    m_closeAllowed = -1;
    m_resultIndex = 0;
}

void SearchDialog::LinkCheck_Click(qint16 Index) { ApplyLinkChoice(Index); }

// Brings the display in line with the tick: both boxes get their background colour, and TCP/IP
// also shows or hides the address frame. Ticking TCP/IP without a network is refused with a
// message. The nested call then finds the box unticked, so it goes one level deep and finishes the
// display.
void SearchDialog::ApplyLinkChoice(qint16 index) {
    if (index < 0 || index > 1) return;
    QCheckBox* box = LinkChecks[std::size_t(index)];
    if (index == kTcpIp) {
        if (box->isChecked() && m_hostAddress == kNoNetwork) {
            Platform::MsgBox(Text("StrWLANorLANnotfound"), Platform::MsgButtons::Ok,
                             Platform::MsgIcon::Exclamation, QStringLiteral("TCP/IP"));
            box->setChecked(false);
            ApplyLinkChoice(index);  // as the untick's own click would
            return;
        }
        FrameIp->setVisible(box->isChecked());
    }
    QPalette p = box->palette();
    p.setColor(QPalette::Window,
               Platform::ColorFromVb(box->isChecked() ? kTickedBack : kUntickedBack));
    box->setPalette(p);
}

void SearchDialog::SetBoxText(int index, const QString& text) {
    // setText() would move the cursor to the end and drop the undo history even for an equal text,
    // so an unchanged box is left alone.
    if (TextSeveralIP[index]->text() != text) TextSeveralIP[index]->setText(text);
}

// Every change of a box, typed or set here, runs this again for that box.
void SearchDialog::TextSeveralIP_Change(qint16 Index) {
    if (m_loading || Index < 0 || Index > 7) return;
    const QString text = TextSeveralIP[Index]->text();
    const auto value = IpOctetValue(text);
    if (!value) {
        SetBoxText(Index, QString());
        return;
    }
    if (Index <= 3 || Index == 7) {
        // Box 7 holds a fourth number as box 3 does, so it is filtered as position 3.
        const QString held = IpOctetFilter(Index == 7 ? 3 : Index, text);
        if (held != text) {
            SetBoxText(Index, held);
            return;
        }
    }
    if (Index <= 2) {
        SetBoxText(Index + 4, text);
    } else if (Index == 3) {
        const auto last = IpOctetValue(TextSeveralIP[7]->text());
        // The first address gives way at once: with 50 in box 7, a 60 in box 3 becomes 50. An
        // empty box 7 sets no limit.
        if (last && *value > *last) SetBoxText(3, TextSeveralIP[7]->text());
    } else if (Index == 7 && !TextSeveralIP[7]->hasFocus()) {
        HoldLastAtFirst();
    }
}

// While the user types into the last field, its first digits are smaller than the value being
// typed (10 on the way to 100): the field gives way only once the typing is done.
void SearchDialog::HoldLastAtFirst() {
    const auto first = IpOctetValue(TextSeveralIP[3]->text());
    const auto last = IpOctetValue(TextSeveralIP[7]->text());
    if (first && last && *last < *first) SetBoxText(7, TextSeveralIP[3]->text());
}

void SearchDialog::ShowStatus(const QString& text) {
    StatusLabel->setText(text);
    StatusLabel->show();
    StatusLabel->repaint();  // the exchanges that follow block the event loop
}

void SearchDialog::LabelButton_Click(qint16 Index) {
    if (Index == 1) {
        m_searched = false;
        Unload();
        return;
    }
    if (Index != 0) return;
    m_searched = true;
    // Form_Load put the waiting text into the label while hiding it; this makes it visible.
    ShowStatus(StatusLabel->text());
    const bool tcpIp = LinkChecks[kTcpIp]->isChecked();
    if (tcpIp) {
        HoldLastAtFirst();  // a last field still being typed
        // Box 7 too: an empty last field would otherwise give an empty range silently.
        for (int i : {0, 1, 2, 3, 7}) {
            if (!IpOctetValue(TextSeveralIP[i]->text())) {
                Platform::MsgBox(Text("StrWrongIP"), Platform::MsgButtons::Ok,
                                 Platform::MsgIcon::Exclamation, Text("StrSearch"));
                StatusLabel->hide();
                return;
            }
        }
    }
    m_resultIndex = 0;
    // Without TCP/IP there is nothing to scan: the dialog closes with Searched() true and no new
    // results.
    if (!tcpIp) {
        m_closeAllowed = -1;
        Unload();
        return;
    }
    // The opener's range changes only here, after the checks, so a refused input leaves the stored
    // one as it was.
    for (int i = 0; i < 8; ++i)
        m_range[i] = qint16(IpOctetValue(TextSeveralIP[i]->text()).value_or(0));
    m_prefix = QStringLiteral("%1.%2.%3.").arg(m_range[0]).arg(m_range[1]).arg(m_range[2]);
    const QStringList addresses = SearchAddressList(m_range);
    if (addresses.isEmpty()) {  // every address is listed already: nothing new to find
        m_closeAllowed = -1;
        Unload();
        return;
    }
    SetControlsEnabled(false);
    // Closing is blocked and the timer runs before Scan is called, so even a response delivered
    // from within that call would find both in place and could undo them.
    m_closeAllowed = 0;
    TimeoutTimer->start(m_timeoutMs);
    ScanLink.Scan(addresses, Platform::DevicePort(), kScanTimeoutMs, false);
}

// Both ends count: 1 to 253 gives k from 0 to 252, that is 253 addresses less the listed ones. A
// last number below the first gives an empty list. Elements 4 to 6 are not read. The limit applies
// to addresses kept, not to those skipped.
QStringList SearchDialog::SearchAddressList(const Range& r) {
    const QString prefix = QStringLiteral("%1.%2.%3.").arg(r[0]).arg(r[1]).arg(r[2]);
    QStringList out;
    for (int k = 0; k <= r[7] - r[3] && out.size() < kMaxAddresses; ++k) {
        const QString address = prefix + QString::number(r[3] + k);
        bool listed = false;
        // Only entries with Listed at -1 exclude an address; one left behind in an unlisted slot
        // is searched again.
        for (int s = 1; s < kSlots && !listed; ++s)
            listed = DeviceTables::DeviceTable[s].Listed == -1 &&
                     DeviceTables::DeviceTable[s].Address == address;
        if (!listed) out << address;
    }
    return out;
}

void SearchDialog::SetControlsEnabled(bool enabled) {
    for (QPushButton* b : LabelButton) b->setEnabled(enabled);
    for (QCheckBox* c : LinkChecks) c->setEnabled(enabled);
}

void SearchDialog::TimeoutTimer_Timer() {
    // The timer repeats, so it has to be stopped here. The dialog stays open, and the user can
    // search again or close it.
    TimeoutTimer->stop();
    SetControlsEnabled(true);
    m_closeAllowed = -1;
}

void SearchDialog::ScanLink_ScanResponse(const QStringList& HostFound) {
    // The time-out covers the scan alone, not the identify exchanges that follow, however long
    // they take.
    TimeoutTimer->stop();
    if (!HostFound.isEmpty() && !HostFound[0].isEmpty()) {
        for (const QString& host : HostFound) {
            if (m_resultIndex >= kMaxResults) break;  // the table is full: no further queries
            ShowStatus(Text("StrSearchingdevice") + QStringLiteral("[IP:") + host +
                       QStringLiteral("], ") + Text("Strpleasewait"));
            // The index moves on only after a good reply. If the second of three hosts fails, the
            // third is tried on slot 2 again and the results have no gap.
            const qint16 s = qint16(m_resultIndex + 1);
            const auto id = QueryDevice(host, s);
            if (!id) continue;
            m_resultIndex = s;
            StoreResult(s, host, *id);
            // The release must go out before Close, on the open connection and with the bus id
            // that the identify reply left in m_busId. Its status is ignored, since the result is
            // already stored.
            SearchExchange(s, DeviceLink::CmdRelease, {});
            ScanLink.Close(s);
        }
    }
    SetControlsEnabled(true);
    // Unload returns without closing while this is 0, so it has to be set first.
    m_closeAllowed = -1;
    Unload();
}

void SearchDialog::StoreResult(qint16 index, const QString& address,
                               const DeviceFrame::IdentifyReply& id) {
    DeviceEntry& e = m_results[index];
    e.Link = 2;
    e.Listed = -1;
    e.Address = address;
    e.UniqueId = id.UniqueId;
    e.ModelCode = id.Model.Model;
    e.Variant = id.Model.Variant;
    e.AuxByte = 0;
    e.Name = Trimmed(id.Name);
}

std::optional<DeviceFrame::IdentifyReply> SearchDialog::QueryDevice(const QString& address,
                                                                    qint16 slot) {
    DeviceLink::CommDisabled = 0;
    // A host that connected but failed to identify leaves its connection open on this slot, and
    // the next host reuses the slot.
    if (ScanLink.IsConnected(slot)) ScanLink.Close(slot);
    if (ScanLink.Connect(slot, address, Platform::DevicePort(), kConnectTimeoutMs) != 0)
        return std::nullopt;
    const DeviceLink::DeviceReply answer = SearchExchange(slot, DeviceLink::CmdIdentify, {});
    if (answer.Status != 0) return std::nullopt;
    auto id = DeviceFrame::DecodeIdentifyReply(answer.Bytes);
    // A model code the program has no layout for (9..15) is left out, as discovery leaves it.
    if (!id || id->Model.Foreign || id->Model.Model >= DeviceTables::kModelCount)
        return std::nullopt;
    return id;
}

// Sends one frame and waits for a reply of the length listed for the command. Identify goes out
// with bus id 0, and a good reply sets m_busId for the commands after it, so identify has to come
// first for each host.
DeviceLink::DeviceReply SearchDialog::SearchExchange(qint16 slot, quint8 cmd,
                                                     const std::array<quint8, 8>& p) {
    if (slot < 0 || slot >= kSlots) return {-1, {}};
    if (cmd == DeviceLink::CmdIdentify) m_busId = 0;
    ScanLink.Send(slot, DeviceFrame::Build(m_busId, cmd, p));
    const DeviceLink::ReplyTimeout rt = DeviceLink::ReplyTimeoutTable[cmd];
    std::vector<quint8> reply(rt.Length);
    // The frame is already sent at this point: a command without a listed reply length still
    // reaches the device but returns -1.
    if (rt.Length == 0 || rt.Length > DeviceLink::kMaxReplySize ||
        ScanLink.Receive(slot, reply, rt.TimeoutMs) != 0) {
        m_results[slot].Connected = 0;
        return {-1, {}};
    }
    if (cmd != DeviceLink::CmdIdentify) return {0, std::move(reply)};
    const auto id = DeviceFrame::DecodeIdentifyReply(reply);
    // The bytes go back with the failure status, and m_busId stays 0.
    if (!id || !id->MakerOk) return {-1, std::move(reply)};
    m_busId = id->BusId;
    return {0, std::move(reply)};
}

// The single way out for CLOSE, Escape and the end of a search. Any value of m_closeAllowed other
// than 0 permits it.
void SearchDialog::Unload() {
    if (m_closeAllowed == 0) return;
    done(QDialog::Rejected);
}

// QDialog's own handler calls reject(), so the close box also ends in Unload. During a scan the
// event is ignored here.
void SearchDialog::closeEvent(QCloseEvent* e) {
    if (m_closeAllowed == 0)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void SearchDialog::reject() { Unload(); }
