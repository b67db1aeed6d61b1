#include "eqwizard/measure/measurepage.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

#include "eqwizard/listen/modaeqlisten.h"
#include "eqwizard/measure/frmmeasure.h"
#include "eqwizard/measure/frmtestmic.h"
#include "eqwizard/measure/modaeqasio.h"
#include "eqwizard/plotengine/modaeqplotcalcolate.h"
#include "eqwizard/shell/modcommon.h"
#include "eqwizard/shell/modlanguage.h"
#include "eqwizard/store/verification.h"
#include "eqwizard/verify/ucplotverify.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "eqwizard/widgets/ucbutton.h"
#include "eqwizard/widgets/uccombo.h"
#include "platform/aeq/aeqengine.h"
#include "platform/aeq/aeqresponse.h"
#include "platform/appfolders.h"
#include "platform/audio/asiodevicelist.h"
#include "platform/audio/wavfile.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"

namespace eqwizard {

namespace {

QString T(const char* key) { return ModLanguage::GetLangText(QString::fromLatin1(key)); }

constexpr double kDefaultSweepSeconds = 5.0;

const char* const kImportFilters[4] = {"SMAART IR (*.Txt) (*.txt)", "RiTA IR (*.Txt) (*.txt)",
                                       "Wiz IR (*.Irw) (*.irw)", "Aeq IR (*.Air) (*.air)"};

// The file title without its last four characters (the dot and the extension).
QString TitleOf(const QString& path) {
    const QString title = QFileInfo(path).fileName();
    return title.left(std::max<qsizetype>(0, title.size() - 4));
}

}  // namespace

QString IrTmpPath(const QString& name) { return ModCommon::AeqFolder + QStringLiteral("/Tmp/") + name; }

QString UserFolder() { return QFileInfo(ModCommon::AeqFolder).path(); }

namespace {
// Where the import and export dialogs start: the user folder's IR folder, beside the AEQ folder.
// Made when missing: a dialog asked to start in a folder that is not there opens wherever the
// process happens to run.
QString IrFolder() {
    const QString folder = UserFolder() + QStringLiteral("/IR");
    Platform::MakeFolderPath(folder, false);
    return folder;
}
}  // namespace

MeasurePage::MeasurePage(MeasurePageControls controls, MeasurePageServices services,
                         QWidget* window)
    : QObject(window), m_c(controls), m_s(services), m_window(window) {
    MenuAsio = new QMenu(window);
    for (int i = 0; i < 6; ++i)
        if (UCCombo* c = m_c.UCComboAsio[std::size_t(i)])
            connect(c, &UCCombo::Click, this, [this, i] { UCComboAsio_Click(i); });
    for (int i = 0; i < 4; ++i)
        if (UCButton* b = m_c.UCBtnAsio[std::size_t(i)])
            connect(b, &UCButton::Click, this, [this, i] { UCBtnAsio_Click(i); });
    for (int i = 0; i < 2; ++i)
        if (UCButton* b = m_c.UCBtnCtrlPnl[std::size_t(i)])
            connect(b, &UCButton::Click, this, [this, i] { UCBtnCtrlPnl_Click(i); });
    for (QLabel* l : m_c.ImageBtnIr)
        if (l) l->installEventFilter(this);
}


bool MeasurePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 2; ++i)
            if (watched == m_c.ImageBtnIr[std::size_t(i)]) ImageBtnIr_Click(i);
    return QObject::eventFilter(watched, event);
}

void MeasurePage::InitAsio() {
    if (m_s.AsioDevices) ModAEQAsio::InitAsio(*m_s.AsioDevices, m_c.UCComboAsio);
}

void MeasurePage::UCComboAsio_Click(int Index) {
    const QStringList* names = &ModAEQAsio::DriverNames;
    qint16 count = ModAEQAsio::DriverCount, chosen = ModAEQAsio::DriverIndex;
    if (Index == 1 || Index == 4) {
        names = &ModAEQAsio::InputNames;
        count = ModAEQAsio::InputCount;
        chosen = ModAEQAsio::InputChannel;
    } else if (Index == 2 || Index == 5) {
        names = &ModAEQAsio::OutputNames;
        count = ModAEQAsio::OutputCount;
        chosen = ModAEQAsio::OutputChannel;
    }
    if (count < 1) return;
    MenuAsio->clear();
    for (int i = 0; i < count && i < names->size(); ++i) {
        QAction* a = MenuAsio->addAction((*names)[i]);
        a->setCheckable(true);
        a->setChecked(i == chosen);
        connect(a, &QAction::triggered, this, [this, i] { MenuAsioItem_Click(i); });
    }
    ModAEQPlotCalcolate::MenuPopUpOwner = qint16(Index);
    UCCombo* combo = m_c.UCComboAsio[std::size_t(Index)];
    if (combo) MenuAsio->popup(combo->mapToGlobal(QPoint(0, combo->height())));
}

void MeasurePage::MenuAsioItem_Click(int Index) {
    const qint16 owner = ModAEQPlotCalcolate::MenuPopUpOwner;
    const auto caption = [this](int first, const QString& text) {
        for (int i : {first, first + 3})
            if (UCCombo* c = m_c.UCComboAsio[std::size_t(i)]) c->cCaption(text);
    };
    if (owner == 1 || owner == 4) {
        if (Index == ModAEQAsio::InputChannel || Index >= ModAEQAsio::InputNames.size()) return;
        ModAEQAsio::InputChannel = qint16(Index);
        caption(1, ModAEQAsio::InputNames[Index]);
    } else if (owner == 2 || owner == 5) {
        if (Index == ModAEQAsio::OutputChannel || Index >= ModAEQAsio::OutputNames.size()) return;
        ModAEQAsio::OutputChannel = qint16(Index);
        caption(2, ModAEQAsio::OutputNames[Index]);
    } else if (owner == 0 || owner == 3) {
        if (Index == ModAEQAsio::DriverIndex || Index >= ModAEQAsio::DriverNames.size()) return;
        ModAEQAsio::DriverIndex = qint16(Index);
        ModAEQAsio::InputChannel = ModAEQAsio::OutputChannel = -1;
        if (m_s.AsioDevices) {
            ModAEQAsio::ListAsioInputs(*m_s.AsioDevices, m_c.UCComboAsio);
            ModAEQAsio::ListAsioOutputs(*m_s.AsioDevices, m_c.UCComboAsio);
        }
        caption(0, ModAEQAsio::DriverNames[Index]);
    }
}

void MeasurePage::UCBtnCtrlPnl_Click(int) {
    if (!m_s.AsioDevices || ModAEQAsio::DriverCount < 1 || ModAEQAsio::DriverIndex < 0) return;
    if (m_s.AsioDevices->OpenDriver(ModAEQAsio::DriverIndex))
        m_s.AsioDevices->ShowControlPanel(ModAEQAsio::DriverIndex);
}

MeasureEnv MeasurePage::DialogEnv() {
    MeasureEnv env;
    env.Link = m_s.Link;
    env.Sweep = m_s.Sweep;
    env.SweepFolder = UserFolder();
    env.SaveMyIr = [this](const QString& name, const std::vector<double>& ir) {
        return SaveMyIr(name, ir);
    };
    env.SaveMyIrVerify = [this](const QString& name, const std::vector<double>& ir) {
        return SaveMyIrVerify(name, ir);
    };
    env.ShowIrName = [this](const QString& text) { ShowIrName(text); };
    // Without sweep files the interface has nothing to play: they are made once.
    if (!QFile::exists(Platform::SweepFilePath(env.SweepFolder)) ||
        !QFile::exists(Platform::InverseSweepFilePath(env.SweepFolder))) {
        QString error;
        Platform::WriteSweepFiles(env.SweepFolder, kDefaultSweepSeconds, error);
    }
    return env;
}

void MeasurePage::UCBtnAsio_Click(int Index) {
    if (Index < 0 || Index > 3) return;
    UCButton* button = m_c.UCBtnAsio[std::size_t(Index)];
    const char* const kCaptions[4] = {"StrIRTitleFrame_1", "StrIRBtn_1", "StrMainBtn_1",
                                      "StrMainBtn_5"};
    const QString caption = button ? button->Caption() : T(kCaptions[Index]);
    if (button) button->eStatus(1, caption);
    if (Index == 3) {
        ModAEQListen::VerifyViewOn = qint16(1 - ModAEQListen::VerifyViewOn);
        if (button) button->eStatus(ModAEQListen::VerifyViewOn, caption);
        Relayout();
        return;
    }
    if (!ModAEQAsio::ChoiceComplete()) {
        Platform::MsgBox(T("StrMsgIRASIO_0"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation,
                         T(Index == 1 ? "StrMsgIRASIO_1" : "StrMsgIRASIO_2"));
        if (button) button->eStatus(0, caption);
        return;
    }
    if (Index == 0) {
        ModAEQCommon::SaveFileMode = 0;
        ModAEQAsio::MeasureSucceeded = 0;
        {
            FrmMeasure dialog(DialogEnv(), m_window);
            m_dialog = &dialog;
            dialog.exec();
        }
        if (ModAEQAsio::MeasureSucceeded != 0) {
            if (SendIrToEngine()) ShowPageButtons();
            else Platform::MsgBox(T("StrIrNotStored"), Platform::MsgButtons::Ok,
                                  Platform::MsgIcon::Exclamation, T("StrERROR"));
        }
    } else if (Index == 1) {
        FrmTestMic dialog(DialogEnv(), m_window);
        m_dialog = &dialog;
        dialog.exec();
    } else {
        ModAEQCommon::SaveFileMode = 1;
        ModAEQAsio::MeasureSucceeded = 0;
        {
            FrmMeasure dialog(DialogEnv(), m_window);
            m_dialog = &dialog;
            dialog.exec();
        }
        if (ModAEQAsio::MeasureSucceeded != 0 && ComputeVerification()) {
            ModAEQAsio::VerifyAvailable = -1;
            ModAEQListen::VerifyViewOn = 1;
            if (UCButton* view = m_c.UCBtnAsio[3]) {
                view->eEnabled(true);
                view->eStatus(1, view->Caption());
            }
            Relayout();
        }
    }
    if (button) button->eStatus(0, caption);
}

void MeasurePage::CloseDialog() {
    if (m_dialog) m_dialog->close();
}

void MeasurePage::Relayout() {
    if (PlotResize) PlotResize();
    else qWarning("eqwizard: measure page without the window's layout");
}

bool MeasurePage::ComputeVerification() {
    if (!m_s.gAeq || !ModAEQListen::ComputeVerify(*m_s.gAeq, ModAEQListen::VerifyIr)) return false;
    // Every verify plot takes its 27 traces with drawing off, then draws once and restarts its
    // zoom histories from the new ranges.
    for (UCPlotVerify* p : m_c.UCPlotVerify1)
        if (p && p->ucPlotEnabled()) p->ucPlotEnabled(false);
    struct KindTraces {
        qint16 Kind, Count;
    };
    constexpr KindTraces kOrder[5] = {{0, 3}, {1, 6}, {2, 6}, {4, 6}, {3, 6}};
    for (UCPlotVerify* p : m_c.UCPlotVerify1) {
        if (!p) continue;
        for (const KindTraces& k : kOrder)
            for (qint16 i = 0; i < k.Count; ++i) p->AddCurve_Verify(i, k.Kind);
    }
    for (UCPlotVerify* p : m_c.UCPlotVerify1)
        if (p && !p->ucPlotEnabled()) p->ucPlotEnabled(true);
    for (UCPlotVerify* p : m_c.UCPlotVerify1)
        if (p) p->ReInitUndo();
    return true;
}

void MeasurePage::ShowPageButtons() {
    for (UCButton* b : m_c.UCBtnSelPage)
        if (b) b->setVisible(true);
}

void MeasurePage::ShowIrName(const QString& text) {
    if (!m_c.LabelImportExportIR) return;
    m_c.LabelImportExportIR->setText(text);
    m_c.LabelImportExportIR->setToolTip(text);
}

QString MeasurePage::StoreMeasured(const QString& name, const std::vector<double>& ir,
                                   const QString& file) {
    if (!m_s.gAeq) return {};
    IrResponse r;
    if (m_s.gAeq->IrToResponse(ir, r.Freq, r.Magn, r.Phase, 48000) != Platform::kAeqOk) return {};
    r.Name = name;
    const auto bytes = EncodeIrFile(r);
    if (bytes.empty() || !Platform::SaveWholeFile(IrTmpPath(file), bytes)) return {};
    return name;
}

QString MeasurePage::SaveMyIr(const QString& name, const std::vector<double>& ir) {
    return StoreMeasured(name, ir, QStringLiteral("Ir.tmp"));
}

QString MeasurePage::SaveMyIrVerify(const QString& name, const std::vector<double>& ir) {
    const QString stored = StoreMeasured(name, ir, QStringLiteral("IrVerify.tmp"));
    if (!stored.isEmpty()) ModAEQListen::VerifyIr = ir;
    return stored;
}

bool MeasurePage::SendIrToEngine() {
    auto r = ReadIrFile(IrTmpPath(QStringLiteral("Ir.tmp")));
    if (!r || !m_s.gAeq) return false;
    return m_s.gAeq->SetIrResponse(r->Freq, r->Magn, r->Phase) == Platform::kAeqOk;
}

void MeasurePage::ImageBtnIr_Click(int Index) {
    if (Index == 0) {
        if (ImportIr()) {
            ShowPageButtons();
            ShowIrName(ModAEQCommon::CurrentIrName);
        }
    } else if (Index == 1) {
        ExportIr();
    }
}

void MeasurePage::WrongFile() {
    Platform::MsgBox(T("StrWrongFile"), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     T("StrERROR"));
}

bool MeasurePage::ImportIr() {
    if (ModAEQCommon::IrFilterIndex == 0) ModAEQCommon::IrFilterIndex = 1;
    QStringList filters;
    for (const char* f : kImportFilters) filters << QString::fromLatin1(f);
    Platform::FileDialogRequest req;
    req.Kind = Platform::FileDialogRequest::Mode::Open;
    req.Path = IrFolder();
    req.Filter = filters.join(QStringLiteral(";;"));
    req.SelectedFilter = filters.value(std::clamp<int>(ModAEQCommon::IrFilterIndex, 1, 4) - 1);
    const QString path = Platform::AskFile(req);
    if (path.isEmpty()) return false;
    const QString name = TitleOf(path);

    const QString ext = path.right(3).toUpper();
    // No file is read that is larger than its kind holds. Text is read as it is walked, a line
    // at a time, and a line longer than an export holds ends the read.
    const qint64 size = QFileInfo(path).size();
    std::optional<IrResponse> r;
    if (ext == QStringLiteral("TXT")) {
        const auto head =
            size <= kMaxIrTextFileBytes ? Platform::ReadFileHead(path, 4096) : std::nullopt;
        const bool rita = head && IsRitaText(QByteArray(reinterpret_cast<const char*>(head->data()),
                                                        qsizetype(head->size())));
        ModAEQCommon::IrFilterIndex = rita ? 2 : 1;
        const Platform::LineWalk lines = Platform::LinesOfFile(path, Platform::kMaxExportLineBytes);
        if (head && rita) {
            qint32 fs = 0;
            r = size < 2 ? std::nullopt : ReadRitaIr(lines, FftHelperObj, fs);
            if (r) {
                LastRitaRate = fs;
                ImportFreq = r->Freq;
                ImportMagn = r->Magn;
                ImportPhase = r->Phase;
            }
        } else if (head) {
            r = ReadSmaartIr(lines);
        }
    } else if (ext == QStringLiteral("IRW")) {
        ModAEQCommon::IrFilterIndex = 3;
        const auto samples = ReadIrwFile(path);
        if (samples && m_s.gAeq) {
            IrResponse conv;
            if (m_s.gAeq->IrToResponse(*samples, conv.Freq, conv.Magn, conv.Phase, 48000) ==
                Platform::kAeqOk)
                r = std::move(conv);
        }
    } else if (ext == QStringLiteral("AIR")) {
        ModAEQCommon::IrFilterIndex = 4;
        r = ReadIrFile(path);
    }
    // A response the engine cannot design from is refused here, before anything changes.
    if (!r || !Platform::Aeq::CheckResponse(r->Freq, r->Magn, r->Phase).isEmpty() ||
        !CheckEngineLength(*r).isEmpty()) {
        WrongFile();
        return false;
    }
    return StoreAndSend(std::move(*r), name);
}

bool MeasurePage::StoreAndSend(IrResponse r, const QString& name) {
    r.Name = name;
    const auto bytes = EncodeIrFile(r);
    if (bytes.empty() || !Platform::SaveWholeFile(IrTmpPath(QStringLiteral("Ir.tmp")), bytes)) {
        Platform::MsgBox(T("StrIrNotStored"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, T("StrERROR"));
        return false;
    }
    ModAEQCommon::CurrentIrName = name;
    if (m_s.gAeq) m_s.gAeq->SetIrResponse(r.Freq, r.Magn, r.Phase);
    return true;
}

bool MeasurePage::ExportIr() {
    if (ModAEQCommon::IrFilterIndex == 0) ModAEQCommon::IrFilterIndex = 1;
    Platform::FileDialogRequest req;
    req.Kind = Platform::FileDialogRequest::Mode::Save;
    req.Path = IrFolder();
    req.Filter = QStringLiteral("AEQ IR (*.Air) (*.air)");
    const QString path = Platform::AskFile(req);
    if (path.isEmpty()) return false;
    auto r = ReadIrFile(IrTmpPath(QStringLiteral("Ir.tmp")));
    if (!r) {
        WrongFile();
        return false;
    }
    r->Name = TitleOf(path);
    const auto out = EncodeIrFile(*r);
    if (out.empty() || !Platform::SaveWholeFile(path, out)) {
        WrongFile();
        return false;
    }
    // The response keeps its place in Ir.tmp under the old name; only the shown name changes.
    ModAEQCommon::CurrentIrName = r->Name;
    ShowIrName(r->Name);
    return true;
}

}  // namespace eqwizard
