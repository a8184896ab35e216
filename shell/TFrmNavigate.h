#pragma once
// The navigation page (业务导航): the operator's start page. Eight tabs of shortcut items that
// run the main window's actions, a document-flow diagram of action buttons joined by arrows,
// and reminders with document counts, stock-limit and batch-expiry counts that open the
// matching lists. One page at a time, maximised; it only reads.

#include "foundation/forms/TBaseMDIChildForm.h"

#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TMdArrow;

class TFrmNavigate : public TBaseMDIChildForm {
    Q_OBJECT
public:
    explicit TFrmNavigate(QWidget* parent = nullptr);
    ~TFrmNavigate() override;

    // The lists of tabs 0 to 6, in the order of kListNames (tab 1 holds two).
    enum { kLists = 8, kTabs = 8, kReminderTab = 7 };

    QWidget* Panel1;
    QLabel* ImageStar;
    QLabel* lblTitle;
    std::array<QPushButton*, kTabs> SideButtons;
    QPushButton* btnExit;
    QCheckBox* chkShowNav;  // 启动时显示业务导航
    QTabWidget* PageControl1;
    std::array<QListWidget*, kLists> Lists;
    QSplitter* SplitterDJ;
    QScrollArea* ScrollBoxFlow;
    std::vector<QToolButton*> FlowButtons;
    std::vector<TMdArrow*> FlowArrows;
    QTableWidget* sgBillCount;
    QTableWidget* sgInfo;
    QPushButton* btnRefresh;

    // The page open now, if any.
    static TFrmNavigate* Instance();

    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    // Also after the signed-in operator's own rights were saved and after a later sign-in:
    // every list is filled again for the operator's rights.
    void LanguageChanged(QObject* Sender) override;

    // Selects a tab (the side buttons' and the main window's navigation items' tag).
    void SelectTab(int AIndex);
    // Fills the tab's lists once (until the next language change) and hides what is empty.
    void FillTab(int AIndex);
    // Runs an item: its right again, then its action.
    void RunItem(QListWidgetItem* AItem);
    // The document and stock counts, once until "刷新(&R)".
    void ComputeReminders(bool AForce = false);
    void btnRefreshClick();
    // The item codes a list shows, in order.
    QList<int> ItemCodes(int AList) const;

    // Opens a document list preset from a reminder cell: the list action, the state item, the
    // date type (-1 keeps the list's own) and the date-range preset, then searches. Installed
    // by the document lists; while empty, cells that need it offer no button.
    using TOpenDocumentList = std::function<void(const QString& AListAction, int AStateItem, int ADateType, int APreset)>;
    static TOpenDocumentList& OpenDocumentList();
    // Opens the stock ledger of the latest month on the goods below their lower limit (state
    // 2) or above their upper limit (state 3). Installed by the stock ledgers; while empty,
    // the stock-limit cells offer no button.
    using TOpenStockLimit = std::function<void(int AState)>;
    static TOpenStockLimit& OpenStockLimit();
    // Opens the batch report on the batches about to expire (false) or expired (true).
    // Installed by the stock reports; while empty, the expiry cells offer no button.
    using TOpenExpiry = std::function<void(bool AExpired)>;
    static TOpenExpiry& OpenExpiry();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateFlowDiagram(QWidget* AParent);
    void UpdateFlowArrows();
    void CreateReminderTab(QWidget* APage);
    void TitleReminderGrids();
    void FillBillCounts();
    void FillStockCounts();
    void SetCell(QTableWidget* AGrid, int ARow, int AColumn, const QString& AText);
    void SetCellOpener(QTableWidget* AGrid, int ARow, int AColumn, std::function<void()> AOpen);
    void ApplyTileLayout();
    void SidePanelResize();
    void RestoreLayout();
    void StoreLayout();
    // The counts read afresh when the operator comes back to the page.
    void RefreshCounts();

    std::array<bool, kTabs> FFilled{};
    bool FComputing = false;
    bool FAway = false;  // another window was in front since the page was last active
};

// Registers the targets "Navigation" and "nav_jczl" … "nav_xttx".
void RegisterNavigationActions();
