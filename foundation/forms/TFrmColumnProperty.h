#pragma once
// The interface settings of a window ("界面设置"): the columns of one of its grids (shown or
// hidden, caption, width, alignment and fonts of title and data, order, automatic width, row
// height), the order and visibility of its head fields, and the shortcut keys of its actions.
// The dialog edits copies and applies them to the live controls on OK; the window's layout
// persistence keeps them when it closes. Changed captions go at once into the custom text file
// of the current language, where every later window finds them.

#include "foundation/controls/ImpGridTypes.h"
#include "foundation/controls/TGridFont.h"
#include "foundation/forms/TBaseModalInputForm.h"

#include <QList>

#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolButton;
class TDBGridH;
class TFlowPanel;
class TImpStringgrid;
class TRadioGroup;

// One grid column or head field as the dialog edits it.
struct TCol {
    QString FieldName;  // data grid: the field; head field: its panel's name; line grid: empty
    QString Caption;    // column title, or the text of the head field's label
    int Width = 0;      // pixels; not above zero: hidden
    TAlignment TitleAlign = taLeftJustify;
    TGridFont TitleFont;
    TAlignment DataAlign = taLeftJustify;
    TGridFont DataFont;
    bool Visible = true;
    int TabOrder = 0;  // head fields: the tab order, which is also the place in the head
};

class TFrmColumnProperty : public TBaseModalInputForm {
    Q_OBJECT
public:
    // The owner is the window whose layout is set: its section, its actions.
    explicit TFrmColumnProperty(TBaseForm* AOwner);

    QTabWidget* PageControl1;
    QWidget *TabSheetLayout, *TabSheetHotKeys;
    QSplitter* Splitter1;
    QGroupBox *GroupBoxUI, *GroupBoxColumns;
    QListWidget *CheckListBoxUI, *CheckListBoxColumns;
    QToolButton *sbtnUpUI, *sbtnDownUI, *sbtnUp, *sbtnDown;
    QAction *Action_MoveUp, *Action_MoveDown;
    QLabel *lbRowHeight, *lbColumnTitle, *lbColumnWidth;
    QSpinBox *lbeRowHeight, *lbeColumnWidth;
    QLineEdit* lbeColumnTitle;
    QPushButton* btnDefaultColumnTitle;
    QCheckBox* btnAutoWidth;
    TRadioGroup *RBColumnTitleAlign, *RBColumnDataAlign;
    QPushButton *btnTitleFont, *btnTitleFontALL, *btnDataFont, *btnDataFontALL;
    TImpStringgrid* sgHotKeys;
    TGridFont FDTitle, FDData;  // what the all-columns font buttons start from

    // Assigning loads the grid's columns or the head fields into the dialog.
    TDBGridH* DBGrid() const { return FDBGrid; }
    void SetDBGrid(TDBGridH* AGrid);
    TImpStringgrid* ImpStringGrid() const { return FImpStringGrid; }
    void SetImpStringGrid(TImpStringgrid* AGrid);
    TFlowPanel* FlowPanel() const { return FFlowPanel; }
    void SetFlowPanel(TFlowPanel* APanel);
    bool Dirty() const { return FDirty; }
    const QList<TCol>& SaveColumns() const { return FSaveColumns; }
    const QList<TCol>& SavePanels() const { return FSavePanels; }

    // Asks for a font starting from the given one; false when cancelled (tests answer it).
    std::function<bool(TGridFont& AFont)> OnChooseFont;

    void FormShow() override;
    bool FormKeyDown(QWidget* AControl, QKeyEvent* e) override;
    // Applies what was changed, then closes with OK.
    void BitBtn1Click();
    void btnDefaultColumnTitleClick();

    // The shortcut texts offered, the empty text first.
    static QStringList HotKeyTexts();
    // A shortcut as its text ("Shift+Ctrl+F1", "Ins", "Alt+BkSp"); empty for none.
    static QString ShortCutToText(const QKeySequence& AShortCut);
    // The shortcut of a text; an empty sequence for the empty text. False for a text that
    // names no key.
    static bool TextToShortCut(const QString& AText, QKeySequence& AShortCut);

private:
    void BuildLayoutPage();
    void BuildHotKeyPage();
    void FillHotKeys();
    TCol* CurrentColumn();
    void ColumnSelected(int ARow);
    void ColumnChecked(int ARow);
    void PanelChecked(int ARow);
    void MoveColumn(int ADelta);
    void MovePanel(int ADelta);
    void ColumnTitleExit();
    void ApplyTitle(int ARow);
    void ColumnWidthChanged(int AValue);
    void ChooseColumnFont(bool ATitle);
    void ChooseAllFonts(bool ATitle);
    void SetDirty() { FDirty = true; }
    void ApplyPanels();
    void ApplyDBGrid();
    void ApplyStringGrid();
    void ApplyHotKeys();
    int OriginalIndex(const QString& AFieldName) const;
    void EnsureCustomTextFile() const;

    TBaseForm* FOwner;
    TDBGridH* FDBGrid = nullptr;
    TImpStringgrid* FImpStringGrid = nullptr;
    TFlowPanel* FFlowPanel = nullptr;
    QList<TCol> FSaveColumns;
    QList<TCol> FSavePanels;
    QList<QAction*> FSaveActions;
    bool FDirty = false;
    bool FLoading = false;
};

// Opens the interface settings of a grid (a data grid or a line grid) and, when given, of a
// head panel, owned by the window that holds the grid: what the grids' pop-up item and the
// windows' interface settings buttons do.
void ShowColumnPropertyDialog(QWidget* AGrid, TFlowPanel* AFlowPanel = nullptr);
