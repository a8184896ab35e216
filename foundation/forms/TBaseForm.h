#pragma once
// The base of nearly every form: a section name (the class name without its first letter)
// under which the form keeps its layout in ColWidth.ini and its texts in the language
// files; the layout restored at show and written back, value by value where it changed,
// at close; standard pop-up items on its grids; in-place renaming of labels; shared key
// handlers; and the minimising rule of modal dialogs.

#include <QPointer>
#include <QDialog>
#include <QSize>

class QFrame;
class QAction;
class QComboBox;
class TDBGridH;
class QLabel;
class QLineEdit;
class QMenu;
class TListView;
class TMultilanguage;

class TBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr);
    ~TBaseForm() override;

    QString Section() const;
    // Runs once, at the end of a subclass's constructor or at the latest before the first
    // show: design size, label renaming, language texts.
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormCloseQuery(bool& CanClose);
    virtual void DefineReportFields(QStringList& AList);
    virtual bool IsMDIChild() const { return false; }
    // The size the form opens at: the size the form gave itself (never below what its layout
    // needs), else what its layout asks for with the current texts and fonts.
    QSize DesignSize() const;
    // The smallest size at which every control still fits.
    QSize LayoutMinimumSize() const;
    TMultilanguage* Language() const { return FLanguage; }

    // Shared key handlers that forms bind to their edits (through BindNumberEdit and
    // BindToNext): Enter moves to the next control; number edits take only characters of
    // numbers.
    void ToNextKeyPress(QObject* Sender, QChar& Key);
    void edtNumberKeyPress(QObject* Sender, QChar& Key);
    void BindNumberEdit(QWidget* AEdit);
    void BindToNext(QWidget* AEdit);
    // Address and similar boxes keep a history of what was typed into them while the form is
    // open: leaving the box adds its trimmed text when it is new (the history is not stored).
    void ComboBoxExit(QComboBox* Sender);
    void BindComboBoxHistory(QComboBox* ABox);

    void MenuItemColumnPropertyClick(QWidget* AGrid);
    void MenuItemGridSelectAllClick(QWidget* AGrid);
    // Marks every record of the grid as selected (or none) and returns to the first record.
    void GridSelectAll(TDBGridH* ADBGrid, bool ASelect);
    // A check item of a list view's show/hide submenu was toggled: checked shows the column
    // at width 100, unchecked hides it.
    void MenuItemClick(QAction* AItem);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    QMenu* PopupMenuOf(QWidget* AControl);
    void AddGridPopupItems(QWidget* AGrid, bool ASelectAll);
    void AddListViewPopupItems(TListView* AListView);
    void LabelClick(QLabel* ALabel);
    void edtCusLabelExit();

    QFrame* BevelCusLabel = nullptr;
    QPointer<QLineEdit> edtCusLabel;
    QLabel* FCusLabel = nullptr;
    TMultilanguage* FLanguage = nullptr;
    QSize FDesignSize;
    bool FCreated = false;
    bool FClosing = false;

    friend class TFormLayout;
};
