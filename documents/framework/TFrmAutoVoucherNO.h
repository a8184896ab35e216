#pragma once
// How a new document of one kind gets its number proposed: no number, the business date and a
// serial, the newest number counted up, a prefix and a serial, or a prefix, the date and a
// serial. The settings are live while the dialog is open (the sample is what the next new
// document of the kind would get); OK writes them to stock.ini, and closing either way reads
// the workstation's settings again (after Cancel that undoes the live changes).

#include "foundation/common/VoucherType.h"
#include "foundation/forms/TBaseModalForm.h"

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QSpinBox;

// A radio group whose items carry controls: an item's text is split where it leaves a run of
// blanks, and the item's controls stand there in order (the language files set the items as
// one list).
class TAutoCodeGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ Items WRITE SetItems)
public:
    explicit TAutoCodeGroup(QWidget* parent = nullptr);

    // Before the items are set.
    void SetItemControls(int AIndex, const std::vector<QWidget*>& AControls);
    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& AItems);
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    QAbstractButton* Button(int AIndex) const;

signals:
    void Click(int AIndex);

private:
    struct TRow {
        QWidget* Line = nullptr;
        QAbstractButton* Radio = nullptr;
        std::vector<QWidget*> Controls;
        std::vector<QLabel*> Labels;  // the text after each control
    };
    TRow& Row(int AIndex);

    QStringList FItems;
    QButtonGroup* FGroup;
    std::vector<TRow> FRows;
};

class TFrmAutoVoucherNO : public TBaseModalForm {
    Q_OBJECT
public:
    TFrmAutoVoucherNO(QWidget* AOwner, TVoucherType AVoucherType);

    TAutoCodeGroup* RGAutoCode;
    QLineEdit* edtPrefix;   // prefix of mode 3
    QLineEdit* edtPrefix1;  // prefix of mode 4
    QSpinBox *SpinEditSNLen, *SpinEditSN1Len, *SpinEditSN2Len;  // serial digits of modes 1, 3, 4
    QLabel* lbeg;  // the sample number
    TVoucherType FVoucherType;

    // The kind code under which stock.ini keeps the numbering of a document type; empty for a
    // type without numbering.
    static QString KindCode(TVoucherType AVoucherType);

    // The six controls into the kind's settings in memory, and the sample again.
    void SettingsChanged();
    // Writes the kind's six keys (nothing for a type without numbering).
    void BitBtn1Click();

protected:
    void done(int r) override;

private:
    void ShowSample();

    QString FKind;
    bool FLoading = true;
};
