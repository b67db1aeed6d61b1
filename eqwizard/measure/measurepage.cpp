/*
 * Runs the measure page: clicks on its controls come in, and responses go out to the temporary
 * files, the engine and the verify plots. Measured samples come back from a modal dialog through
 * the callbacks of DialogEnv, which convert and store them; BtnAsio_Click then hands the result
 * on. Imported files take a path of their own but end at the same Ir.tmp and the same engine call.
 * A response is written to disk before its name becomes the current one, so the name and Ir.tmp
 * stay in step. The audio choice and the current response's name are the window's objects, changed
 * here by reference.
 */
#include "eqwizard/measure/measurepage.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

#include "common/folders/appfolders.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/measure/audiochoice.h"
#include "eqwizard/measure/measuredialog.h"
#include "eqwizard/measure/mictestdialog.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/verification.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/audio/audiodevicelist.h"
#include "platform/audio/wavfile.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"

namespace eqwizard {

namespace {

constexpr double kDefaultSweepSeconds = 5.0;

// The order is fixed by IrFilterIndex, which counts from 1: ImportIr stores 1 for SMAART, 2 for
// RiTA, 3 for .irw and 4 for .air.
const char* const kImportFilters[4] = {"SMAART IR (*.Txt) (*.txt)", "RiTA IR (*.Txt) (*.txt)",
                                       "Wiz IR (*.Irw) (*.irw)", "Aeq IR (*.Air) (*.air)"};

// The file title without its last four characters (the dot and the extension).
QString TitleOf(const QString& path) {
    const QString title = QFileInfo(path).fileName();
    // "hall.air" has 8 characters, so 4 are kept: "hall". The lower limit of 0 turns a title
    // shorter than four characters into an empty name; a negative length would make left() return
    // the whole title.
    return title.left(std::max<qsizetype>(0, title.size() - 4));
}

}  // namespace

QString MeasurePage::T(const char* key) const {
    return m_context.Language.GetLangText(QString::fromLatin1(key));
}

QString IrTmpPath(const QString& aeqFolder, const QString& name) {
    return aeqFolder + QStringLiteral("/Tmp/") + name;
}

// path() cuts at the last slash, so "/u/AEQ" gives "/u". The folder must come without a trailing
// slash: "/u/AEQ/" would give "/u/AEQ" itself.
QString UserFolder(const QString& aeqFolder) { return QFileInfo(aeqFolder).path(); }

namespace {
// Where the import and export dialogs start: the user folder's IR folder, beside the AEQ folder.
// Made when missing: a dialog asked to start in a folder that is not there opens wherever the
// process happens to run.
QString IrFolder(const QString& aeqFolder) {
    const QString folder = UserFolder(aeqFolder) + QStringLiteral("/IR");
    Platform::MakeFolderPath(folder, false);
    return folder;
}
}  // namespace

MeasurePage::MeasurePage(const ToolContext& context, MeasurePageControls controls,
                         MeasurePageServices services, AudioChoice& audio, IrChoice& ir,
                         QWidget* window)
    : QObject(window),
      m_c(controls),
      m_s(services),
      m_audio(audio),
      m_ir(ir),
      m_context(context),
      m_window(window) {
    // One menu serves all six choosers; it is refilled at each click and belongs to the window.
    MenuAsio = new QMenu(window);
    for (int i = 0; i < 6; ++i)
        if (ChoiceBox* c = m_c.ComboAsio[std::size_t(i)])
            connect(c, &ChoiceBox::Click, this, [this, i] { ComboAsio_Click(i); });
    for (int i = 0; i < 4; ++i)
        if (FlatPushButton* b = m_c.BtnAsio[std::size_t(i)])
            connect(b, &FlatPushButton::Click, this, [this, i] { BtnAsio_Click(i); });
    for (int i = 0; i < 2; ++i)
        if (FlatPushButton* b = m_c.BtnCtrlPnl[std::size_t(i)])
            connect(b, &FlatPushButton::Click, this, [this, i] { BtnCtrlPnl_Click(i); });
    // A QLabel has no click signal, so the page watches the images' events itself and handles them
    // in eventFilter.
    for (QLabel* l : m_c.IrFileImages)
        if (l) l->installEventFilter(this);
}

bool MeasurePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 2; ++i)
            if (watched == m_c.IrFileImages[std::size_t(i)]) IrFileImage_Click(i);
    // The base class returns false, so the label still receives the event after the page has acted
    // on it.
    return QObject::eventFilter(watched, event);
}

void MeasurePage::InitAsio() {
    if (m_s.AudioDevices)
        m_lists =
            ListAudio(*m_s.AudioDevices, m_audio, m_c.ComboAsio, m_context.Texts.MainBtn4Text);
}

// The combos come in two sets of three, 0..2 and 3..5, in the order driver, input, output. Index 4
// is therefore the second input chooser and lists the same names as index 1.
void MeasurePage::ComboAsio_Click(int Index) {
    const QStringList* names = &m_lists.DriverNames;
    qint16 chosen = m_audio.DriverIndex;
    if (Index == 1 || Index == 4) {
        names = &m_lists.InputNames;
        chosen = m_audio.InputChannel;
    } else if (Index == 2 || Index == 5) {
        names = &m_lists.OutputNames;
        chosen = m_audio.OutputChannel;
    }
    // Before InitAsio has run, or with no device list, there is nothing to offer and no menu
    // opens.
    if (names->isEmpty()) return;
    // clear() deletes the actions the menu owns, and their connections go with them, so no item of
    // an earlier list can fire.
    MenuAsio->clear();
    for (int i = 0; i < names->size(); ++i) {
        QAction* a = MenuAsio->addAction((*names)[i]);
        a->setCheckable(true);
        a->setChecked(i == chosen);
        connect(a, &QAction::triggered, this, [this, i] { MenuAsioItem_Click(i); });
    }
    // The actions report only their row, so the chooser is remembered here for MenuAsioItem_Click.
    // popup() returns at once; the pick arrives later through the event loop.
    m_asioMenuOwner = qint16(Index);
    ChoiceBox* combo = m_c.ComboAsio[std::size_t(Index)];
    if (combo) MenuAsio->popup(combo->mapToGlobal(QPoint(0, combo->height())));
}

// Applies a picked row to the shared audio choice, with m_asioMenuOwner telling whether it means a
// driver, an input or an output. The row already chosen, or one past the end of the list, changes
// nothing.
void MeasurePage::MenuAsioItem_Click(int Index) {
    const qint16 owner = m_asioMenuOwner;
    // Keeps both sets of combos alike: first = 1 writes the text to combos 1 and 4.
    const auto caption = [this](int first, const QString& text) {
        for (int i : {first, first + 3})
            if (ChoiceBox* c = m_c.ComboAsio[std::size_t(i)]) c->cCaption(text);
    };
    if (owner == 1 || owner == 4) {
        if (Index == m_audio.InputChannel || Index >= m_lists.InputNames.size()) return;
        m_audio.InputChannel = qint16(Index);
        caption(1, m_lists.InputNames[Index]);
    } else if (owner == 2 || owner == 5) {
        if (Index == m_audio.OutputChannel || Index >= m_lists.OutputNames.size()) return;
        m_audio.OutputChannel = qint16(Index);
        caption(2, m_lists.OutputNames[Index]);
    } else if (owner == 0 || owner == 3) {
        if (Index == m_audio.DriverIndex || Index >= m_lists.DriverNames.size()) return;
        m_audio.DriverIndex = qint16(Index);
        // Channel numbers belong to the driver they were picked under. Were an old 2 kept, picking
        // row 2 of the new driver would look like no change and be ignored. The reset comes before
        // the listing because the list functions are given m_audio.
        m_audio.InputChannel = m_audio.OutputChannel = -1;
        if (m_s.AudioDevices) {
            m_lists.InputNames = ListAudioInputs(*m_s.AudioDevices, m_audio, m_c.ComboAsio,
                                                 m_context.Texts.MainBtn4Text);
            m_lists.OutputNames = ListAudioOutputs(*m_s.AudioDevices, m_audio, m_c.ComboAsio,
                                                   m_context.Texts.MainBtn4Text);
        }
        caption(0, m_lists.DriverNames[Index]);
    }
}

// Both buttons act on the one chosen driver, so the index is not used. The panel is asked for only
// after the driver has opened.
void MeasurePage::BtnCtrlPnl_Click(int) {
    if (!m_s.AudioDevices || m_lists.DriverNames.isEmpty() || m_audio.DriverIndex < 0) return;
    if (m_s.AudioDevices->OpenDriver(m_audio.DriverIndex))
        m_s.AudioDevices->ShowControlPanel(m_audio.DriverIndex);
}

// The audio choice is copied, so the dialog works with the values of this moment. The callbacks
// capture the page, so the result must not be used after the page is gone.
MeasureEnv MeasurePage::DialogEnv(qint16 saveFileMode) {
    MeasureEnv env;
    env.SaveFileMode = saveFileMode;
    env.Link = m_s.Link;
    env.Device = m_s.Device;
    env.Language = &m_context.Language;
    env.Sweep = m_s.Sweep;
    env.Audio = m_audio;
    env.SweepFolder = UserFolder(m_context.AeqFolder);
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

// Buttons 0, 1 and 2 open a modal dialog: a measurement for the design, the microphone test and a
// verification. Button 3 only switches the verify view and needs no audio choice. The pressed
// state set at the start lasts while the dialog is open and is taken back on the way out.
void MeasurePage::BtnAsio_Click(int Index) {
    if (Index < 0 || Index > 3) return;
    FlatPushButton* button = m_c.BtnAsio[std::size_t(Index)];
    const char* const kCaptions[4] = {"StrIRTitleFrame_1", "StrIRBtn_1", "StrMainBtn_1",
                                      "StrMainBtn_5"};
    const QString caption = button ? button->Caption() : T(kCaptions[Index]);
    if (button) button->eStatus(1, caption);
    if (Index == 3) {
        if (m_s.Listen) {
            qint16& on = m_s.Listen->VerifyViewOn;
            // Switches between 0 and 1: 1 - 0 = 1, 1 - 1 = 0. The button then shows the new value
            // in place of the pressed state set above.
            on = qint16(1 - on);
            if (button) button->eStatus(on, caption);
        } else {
            qWarning("eqwizard: measure page without the listen state");
        }
        Relayout();
        return;
    }
    // All three dialogs need a complete audio choice, so it is checked once here, before any of
    // them is built.
    if (!m_audio.Complete()) {
        Platform::MsgBox(T("StrMsgIRASIO_0"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation,
                         T(Index == 1 ? "StrMsgIRASIO_1" : "StrMsgIRASIO_2"));
        if (button) button->eStatus(0, caption);
        return;
    }
    if (Index == 0) {
        // Declared outside the block because Measured() refers to a member of the dialog. The copy
        // outlives it, and the dialog is already destroyed when the engine gets the response.
        std::optional<IrResponse> measured;
        {
            MeasureDialog dialog(DialogEnv(0), m_window);
            // m_dialog is a QPointer and becomes null when this local dialog is destroyed, so
            // CloseDialog never meets a dead one.
            m_dialog = &dialog;
            dialog.exec();
            m_lastRunSucceeded = dialog.Succeeded();
            measured = dialog.Measured();
        }
        // A run that did not succeed passes without a message here. The message is for a
        // successful run whose response is absent or was refused by the engine.
        if (m_lastRunSucceeded) {
            if (measured && SendToEngine(std::move(*measured)))
                ShowPageButtons();
            else
                Platform::MsgBox(T("StrIrNotStored"), Platform::MsgButtons::Ok,
                                 Platform::MsgIcon::Exclamation, T("StrERROR"));
        }
    } else if (Index == 1) {
        MicTestDialog dialog(DialogEnv(0), m_window);
        m_dialog = &dialog;
        dialog.exec();
        m_lastRunSucceeded = dialog.Succeeded();
    } else {
        std::vector<double> samples;
        {
            MeasureDialog dialog(DialogEnv(1), m_window);
            m_dialog = &dialog;
            dialog.exec();
            m_lastRunSucceeded = dialog.Succeeded();
            samples = dialog.VerifySamples();
        }
        // ComputeVerification returns false without a listen state, so its true result is what
        // allows m_s.Listen to be used below without a check.
        if (m_lastRunSucceeded && ComputeVerification(samples)) {
            m_audio.VerifyAvailable = -1;
            m_s.Listen->VerifyViewOn = 1;
            if (FlatPushButton* view = m_c.BtnAsio[3]) {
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

// Computes first and replaces VerifyResults only on success, so a refused computation leaves the
// old curves. The new results must be in place before the plots are told to take their traces.
bool MeasurePage::ComputeVerification(const std::vector<double>& samples) {
    if (!m_s.gAeq || !m_s.Views || !m_s.Listen) return false;
    std::optional<VerifyResultArrays> after = ListenCurves::ComputeVerify(
        *m_s.gAeq, *m_s.Views, *m_s.Listen, samples, m_context.Language);
    if (!after) return false;
    m_s.Listen->VerifyResults = std::move(*after);
    // Every verify plot takes its 27 traces with drawing off, then draws once and restarts its
    // zoom histories from the new ranges.
    for (VerifyPlot* p : m_c.VerifyPlots)
        if (p && p->PlotEnabled()) p->PlotEnabled(false);
    struct KindTraces {
        qint16 Kind, Count;
    };
    // Pairs of kind and trace count: 3 + 6 + 6 + 6 + 6 = 27 calls for each plot. Kind 4 is added
    // before kind 3.
    constexpr KindTraces kOrder[5] = {{0, 3}, {1, 6}, {2, 6}, {4, 6}, {3, 6}};
    for (VerifyPlot* p : m_c.VerifyPlots) {
        if (!p) continue;
        for (const KindTraces& k : kOrder)
            for (qint16 i = 0; i < k.Count; ++i) p->AddCurve_Verify(i, k.Kind);
    }
    for (VerifyPlot* p : m_c.VerifyPlots)
        if (p && !p->PlotEnabled()) p->PlotEnabled(true);
    for (VerifyPlot* p : m_c.VerifyPlots)
        if (p) p->ReInitUndo();
    return true;
}

void MeasurePage::ShowPageButtons() {
    for (FlatPushButton* b : m_c.BtnSelPage)
        if (b) b->setVisible(true);
}

void MeasurePage::ShowIrName(const QString& text) {
    if (!m_c.LabelImportExportIR) return;
    m_c.LabelImportExportIR->setText(text);
    m_c.LabelImportExportIR->setToolTip(text);
}

// Converts, names, encodes and writes, in that order; a failure at any step gives nullopt. The
// name is set before encoding so that the encoder sees it.
std::optional<IrResponse> MeasurePage::StoreMeasured(const QString& name,
                                                     const std::vector<double>& ir,
                                                     const QString& file) {
    if (!m_s.gAeq) return std::nullopt;
    IrResponse r;
    if (m_s.gAeq->IrToResponse(ir, r.Freq, r.Magn, r.Phase, 48000) != Platform::kAeqOk)
        return std::nullopt;
    r.Name = name;
    const auto bytes = EncodeIrFile(r);
    if (bytes.empty() || !Platform::SaveWholeFile(IrTmpPath(m_context.AeqFolder, file), bytes))
        return std::nullopt;
    return r;
}

std::optional<IrResponse> MeasurePage::SaveMyIr(const QString& name,
                                                const std::vector<double>& ir) {
    std::optional<IrResponse> r = StoreMeasured(name, ir, QStringLiteral("Ir.tmp"));
    // The name changes only once Ir.tmp is written; a failed store leaves the earlier one current.
    if (r) m_ir.CurrentIrName = name;
    return r;
}

std::optional<IrResponse> MeasurePage::SaveMyIrVerify(const QString& name,
                                                      const std::vector<double>& ir) {
    // A file of its own and no change to CurrentIrName: a verification must not replace the
    // response the design rests on.
    return StoreMeasured(name, ir, QStringLiteral("IrVerify.tmp"));
}

bool MeasurePage::SendToEngine(IrResponse r) {
    return m_s.gAeq && m_s.gAeq->SetIrResponse(r.Freq, r.Magn, r.Phase) == Platform::kAeqOk;
}

// An import refreshes the label here, while ExportIr does so itself.
void MeasurePage::IrFileImage_Click(int Index) {
    if (Index == IrFileImage::Import) {
        if (ImportIr()) {
            ShowPageButtons();
            ShowIrName(m_ir.CurrentIrName);
        }
    } else if (Index == IrFileImage::Export) {
        ExportIr();
    }
}

void MeasurePage::WrongFile() {
    Platform::MsgBox(T("StrWrongFile"), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     T("StrERROR"));
}

// The extension picks the reader, and each reader leaves its result in r. An empty r, from an
// unknown extension or a failed read, ends in the wrong-file message; a cancelled dialog returns
// false silently.
bool MeasurePage::ImportIr() {
    if (m_ir.IrFilterIndex == 0) m_ir.IrFilterIndex = 1;
    QStringList filters;
    for (const char* f : kImportFilters) filters << QString::fromLatin1(f);
    Platform::FileDialogRequest req;
    req.Kind = Platform::FileDialogRequest::Mode::Open;
    req.Path = IrFolder(m_context.AeqFolder);
    req.Filter = filters.join(QStringLiteral(";;"));
    // The index counts from 1 and the list from 0: index 3 selects filters[2], the .irw entry. The
    // clamp keeps a stored value outside 1..4 within the list.
    req.SelectedFilter = filters.value(std::clamp<int>(m_ir.IrFilterIndex, 1, 4) - 1);
    const QString path = Platform::AskFile(req);
    if (path.isEmpty()) return false;
    const QString name = TitleOf(path);

    const QString ext = path.right(3).toUpper();
    // No file is read that is larger than its kind holds. Text is read as it is walked, a line
    // at a time, and a line longer than an export holds ends the read.
    const qint64 size = QFileInfo(path).size();
    std::optional<IrResponse> r;
    if (ext == QStringLiteral("TXT")) {
        // Both text kinds share the .txt extension, so the first 4096 bytes decide between them,
        // not the filter picked. A file over the limit yields no head, and then neither reader
        // runs.
        const auto head =
            size <= kMaxIrTextFileBytes ? Platform::ReadFileHead(path, 4096) : std::nullopt;
        const bool rita = head && IsRitaText(QByteArray(reinterpret_cast<const char*>(head->data()),
                                                        qsizetype(head->size())));
        m_ir.IrFilterIndex = rita ? 2 : 1;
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
        m_ir.IrFilterIndex = 3;
        const auto samples = ReadIrwFile(path);
        // An .irw file holds samples, not a response, so the engine has to convert it at 48000 Hz.
        // Without an engine r stays empty and the import is refused.
        if (samples && m_s.gAeq) {
            IrResponse conv;
            if (m_s.gAeq->IrToResponse(*samples, conv.Freq, conv.Magn, conv.Phase, 48000) ==
                Platform::kAeqOk)
                r = std::move(conv);
        }
    } else if (ext == QStringLiteral("AIR")) {
        m_ir.IrFilterIndex = 4;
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

// Writes Ir.tmp before touching the name or the engine, so a failed write leaves both as they
// were. The bytes are encoded before r is moved into the engine call.
bool MeasurePage::StoreAndSend(IrResponse r, const QString& name) {
    r.Name = name;
    const auto bytes = EncodeIrFile(r);
    if (bytes.empty() ||
        !Platform::SaveWholeFile(IrTmpPath(m_context.AeqFolder, QStringLiteral("Ir.tmp")), bytes)) {
        Platform::MsgBox(T("StrIrNotStored"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, T("StrERROR"));
        return false;
    }
    m_ir.CurrentIrName = name;
    SendToEngine(std::move(r));
    return true;
}

bool MeasurePage::ExportIr() {
    if (m_ir.IrFilterIndex == 0) m_ir.IrFilterIndex = 1;
    Platform::FileDialogRequest req;
    req.Kind = Platform::FileDialogRequest::Mode::Save;
    req.Path = IrFolder(m_context.AeqFolder);
    req.Filter = QStringLiteral("AEQ IR (*.Air) (*.air)");
    const QString path = Platform::AskFile(req);
    if (path.isEmpty()) return false;
    // The export reads the stored file back and does not ask the engine, so it writes the response
    // last saved as Ir.tmp.
    auto r = ReadIrFile(IrTmpPath(m_context.AeqFolder, QStringLiteral("Ir.tmp")));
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
    m_ir.CurrentIrName = r->Name;
    ShowIrName(r->Name);
    return true;
}

}  // namespace eqwizard
