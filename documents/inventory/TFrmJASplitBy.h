#pragma once
// The rule of the job-assignment split ("派工单生成规则"): which fields of a production order's
// lines make up the key by which the lines are grouped into job assignments. The caller fills
// the check list with the column titles of the order grid; the ticks chosen last are kept in
// ColWidth.ini ([FrmJASplitBy] "CheckListBoxColumns.Checked[n]"), read when the dialog shows
// and written only when it closes with OK.

#include "foundation/forms/TBaseModalForm.h"

class QListWidget;

class TFrmJASplitBy : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TFrmJASplitBy(QWidget* parent = nullptr);

    QListWidget* CheckListBoxColumns;

    // Adds an item (unticked unless AChecked).
    void AddItem(const QString& ATitle, bool AChecked = false);
    bool Checked(int AIndex) const;
    void SetChecked(int AIndex, bool AChecked);
    int Count() const;

    // After the base show: every item's tick from the layout file, its current tick by default.
    void FormShow() override;
    // OK: the ticks written to the layout file, then the dialog closes with OK.
    void BitBtn1Click();
};
