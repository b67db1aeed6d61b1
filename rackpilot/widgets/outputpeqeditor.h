// rackpilot/widgets/outputpeqeditor.h — OutputPeqEditor: the PEQ editor of an output channel. EQ
// mode 0 shows 22 PEQ bands; EQ mode 1 shows 15 PEQ bands and, behind a separator, 7 target bands
// (15..21) with their own bypass, FLAT and file icons. No member raises an event.
#pragma once
#include <span>
#include <vector>

#include "rackpilot/link/languagetable.h"
#include "rackpilot/widgets/peqeditorbase.h"

class OutputPeqEditor : public PeqEditorBase {
    Q_OBJECT
public:
    static constexpr int kBands = 22;
    static constexpr int kTargetFirst = 15;
    static constexpr int kTargetBands = 7;

    // table: the language of the file icons' tool tips (the window's).
    explicit OutputPeqEditor(const LanguageTable::Table& table, QWidget* parent = nullptr);

    void Initialize(qint16 tIDCode, qint16 idlang);
    void Locked(bool tvisible, bool tEnabled);
    // nFilt counts input bands first: 12..33 is output band nFilt − 12.
    void PEQMarkOut(qint16 nFilt, bool tvisible);
    // EQ mode, both bypass flags, and bands 0.. from whole 5-byte groups of PEQ (at most 22).
    // The layout changes only when the mode does.
    void Upload(qint16 tEqType, qint16 tByp, qint16 tTargetByp, std::span<const quint8> PEQ);
    void UploadEQTargetByp(qint16 tTargetByp);

    // Controls and state a host or test may look at.
    qint16 EqMode() const { return m_eqMode; }
    qint16 TargetBypass() const { return m_targetBypass; }
    int ArrangeCount() const { return m_arrangeCount; }
    FlatPushButton* TargetBypassButton() const { return m_targetByp; }
    FlatPushButton* FlatButton() const { return m_flat; }
    FlatPushButton* TargetFlatButton() const { return m_targetFlat; }
    QWidget* FrameBtn() const { return m_frameBtn; }
    QWidget* FrameFlat() const { return m_frameFlat; }
    QWidget* FrameTargetByp() const { return m_frameTargetByp; }
    QWidget* FrameTargetFlat() const { return m_frameTargetFlat; }
    QWidget* TargetDivider() const { return m_targetDivider; }
    QLabel* TitleLabel() const { return m_titleLabel; }
    QLabel* TargetTitle() const { return m_targetTitle; }
    QLabel* LabelPEQFix(int k) const { return m_rowCaptions[k]; }  // 0..7, 10..17
    QWidget* ImageSaveEQ(int k) const { return m_imageSave[k]; }
    QWidget* ImageLoadEQ(int k) const { return m_imageLoad[k]; }

    // UploadSingleFilter, UploadEQByp and events 1 (PEQValueChanged) and 2
    // (PEQBypValueChanged) come from PeqEditorBase.

signals:
    void PEQTargetBypValueChanged(qint16 tEqByp);         // event 3
    void PEQFlat(const std::vector<quint8>& tPeq);        // event 4: 110 or 75 bytes
    void PEQTargetFlat(const std::vector<quint8>& tPeq);  // event 5: 35 bytes
    void PEQLoadFile(qint16 Item);                        // event 6: 0 PEQ, 1 target
    void PEQSaveFile(qint16 Item);                        // event 7

protected:
    bool TypeOffered(int band, int type) const override;
    void ApplyLanguage() override;

private:
    const LanguageTable::Table& m_table;
    void ArrangeBands(qint16 mode);
    void ArrangeMode0();
    void ArrangeMode1();
    void PlaceIcons(int k, const QWidget* flatFrame);
    void ShowTargetBypass();
    void LabelTargetEqBypss_Click();
    void LabelFlat_Click();
    void Labeltargetflat_Click();

    qint16 m_eqMode = 0;
    qint16 m_targetBypass = 0;
    int m_arrangeCount = 0;  // layout passes run
    QLabel* m_titleLabel = nullptr;
    QLabel* m_targetTitle = nullptr;
    QWidget* m_targetDivider = nullptr;
    std::array<QLabel*, 18> m_rowCaptions{};  // 8 and 9 unused
    QWidget* m_frameBtn = nullptr;
    QWidget* m_frameFlat = nullptr;
    QWidget* m_frameTargetByp = nullptr;
    QWidget* m_frameTargetFlat = nullptr;
    FlatPushButton* m_flat = nullptr;
    FlatPushButton* m_targetByp = nullptr;
    FlatPushButton* m_targetFlat = nullptr;
    std::array<QWidget*, 2> m_imageSave{};
    std::array<QWidget*, 2> m_imageLoad{};
};
