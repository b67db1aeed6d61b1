// rackpilot/widgets/inputpeqeditor.h — InputPeqEditor: the 12-band PEQ editor of an input channel
// (mode 0, device edit window) or of a channel group (mode 1, group window). It shows what the host
// uploads and reports every user change; no member raises an event.
#pragma once
#include <span>
#include <vector>

#include "rackpilot/link/languagetable.h"
#include "rackpilot/widgets/peqeditorbase.h"

class InputPeqEditor : public PeqEditorBase {
    Q_OBJECT
public:
    static constexpr int kBands = 12;

    // table: the language of the file icons' tool tips (the window's).
    explicit InputPeqEditor(const LanguageTable::Table& table, QWidget* parent = nullptr);

    void Initialize(qint16 tIDCode, qint16 idlang, qint16 tPeqMode);
    // Group mode: shows columns 0..nf only; the control keeps the twelve-column width.
    void NewSize(qint16 nf);
    void Locked(bool tvisible, bool tEnabled);
    void PEQMarkOut(qint16 nFilt, bool tvisible);
    // EQ bypass and bands 0.. from whole 5-byte groups of PEQ (at most 12 are read).
    void Upload(qint16 tByp, std::span<const quint8> PEQ);
    bool PEQEnable(qint16 nFilt) const;
    // Device mode only: the whole equaliser is taken over by a channel group (all bands).
    void PEQGrouped(qint16 nFilt, bool fPeqtoGroup);

    // Controls a host or test may look at.
    FlatPushButton* FlatButton() const { return m_flat; }
    QWidget* FrameBtn() const { return m_frameBtn; }
    QWidget* FrameFlat() const { return m_frameFlat; }
    QWidget* ImageSaveEQ() const { return m_imageSave; }
    QWidget* ImageLoadEQ() const { return m_imageLoad; }
    QLabel* TitleLabel() const { return m_titleLabel; }
    QLabel* LabelPEQFix(int k) const { return m_rowCaptions[k]; }

    // UploadSingleFilter, UploadEQByp and events 1 (PEQValueChanged) and 2
    // (PEQBypValueChanged) come from PeqEditorBase.

signals:
    void PEQFlat(const std::vector<quint8>& tPeq);  // event 3: 60 bytes
    void PEQLoadFile();                             // event 4
    void PEQSaveFile();                             // event 5

protected:
    bool TypeOffered(int band, int type) const override;
    void ApplyLanguage() override;

private:
    const LanguageTable::Table& m_table;
    void PlaceColumns();
    void PlaceImages();
    void LabelFlat_Click();

    qint16 m_mode = 0;
    std::array<bool, kBands> m_bandEnabled{};
    QLabel* m_titleLabel = nullptr;
    std::array<QLabel*, 8> m_rowCaptions{};
    QWidget* m_frameBtn = nullptr;
    QWidget* m_frameFlat = nullptr;
    FlatPushButton* m_flat = nullptr;
    QWidget* m_imageSave = nullptr;
    QWidget* m_imageLoad = nullptr;
};
