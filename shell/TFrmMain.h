#pragma once
// The main window: the parent of every list, report and document editor (each a child window
// with its tab on the strip under the tool bars), the menus and tool bars built from the action
// table, the status bar with the business clock, operator, period and database, the one-second
// timer (clock, message count, screen lock) and the exit confirmation.

#include "foundation/forms/TImageList.h"
#include "foundation/forms/TMainFormLink.h"

#include <QHash>
#include <QPoint>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class QToolButton;
class QCheckBox;
class QPushButton;
class QFrame;
class QDialog;
class QHBoxLayout;
class TDblClickTabControl;
class TMultilanguage;

class TFrmMain : public QMainWindow, public TMainFormLink {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    using TFormFactory = std::function<QWidget*(QWidget* parent)>;
    using TDialogFactory = std::function<QDialog*(QWidget* parent)>;

    // Brings the first open child of the class (or a subclass) to the front, or creates one.
    void ShowMDIChild(const QMetaObject* AClass, const TFormFactory& ACreate);
    // Shows a new form of the class modally and frees it; its modal result, 0 on failure.
    int ShowModalForm(const TDialogFactory& ACreate);
    // Shows or hides the top menus for the signed-in operator and re-applies the update rule.
    void HideMenu();
    // The signed-in operator's own row was saved: his rights are read again into CurrentUser
    // and the rights table, and the menus and open pages follow at once.
    void RightsChanged();
    // The update rule of every action (visible, enabled) for the signed-in operator.
    void UpdateActions();
    // The message button's caption from the count of unread messages. A message of another
    // operator that arrived since the last look (not those waiting at sign-in) raises the
    // message notice; with nothing unread the notice goes.
    void RefreshMessagePlatform();
    // The notice is done with: the operator opened the message platform or closed the notice.
    void HideMessageNotice();
    // After a successful sign-in: operator and period panels.
    void ShowSignedIn();
    void RefreshPeriod();
    // Runs an action by name as its menu item would (false when it is not offered).
    bool ExecuteAction(const QString& AName);
    QAction* Action(const QString& AName) const { return FActions.value(AName); }
    QMenu* TopMenu(const QString& AName) const;
    // The screen lock, shown modally; returns when the operator unlocked.
    void ShowScreenLock();
    // The update check found a newer release.
    void ShowUpdateNotice();
    // Closes without the confirmation (the update action).
    void CloseWithoutAsking();
    // Closes every child window as the operator's close does (an editor with unsaved changes
    // asks first); false when one of them stays open.
    bool CloseMDIChildren();

    // The idle handler: the message panel shows the record position of the selected tab's
    // master-data list, the hint of a document editor's focused control, or the welcome text.
    void ApplicationEventsIdle();
    // The hint handler: the message panel shows the application's current hint, the hint of
    // the control the mouse has entered. It stays until the idle text changes.
    void ApplicationEventsHint(const QString& AHint);

    // Caption-less mode (both bars hidden): no title bar, the window is moved by dragging
    // the empty part of the tab panel and has its own minimise, maximise and close pictures.
    void HideCaption();
    void ShowCaption();
    bool CaptionHidden() const { return FCaptionHidden; }

    // The timer's tick and the seconds of a lock minute (tests shorten both).
    QTimer* Timer1 = nullptr;
    static int SecondsPerLockMinute;
    void Timer1Timer();

    // The parts tests and the language component look at.
    QMdiArea* MdiArea = nullptr;
    TDblClickTabControl* TabCtrlWindows = nullptr;
    QStringList tsTabHandls;
    QLabel* PanelStatusMessage = nullptr;
    QLabel* PanelStatusTime = nullptr;
    QLabel* PanelStatusPeriod = nullptr;
    QLabel* PanelStatusOperator = nullptr;
    QLabel* PanelStatusDB = nullptr;
    QPushButton* btnMessageAlarm = nullptr;
    QToolButton* btnPeriod = nullptr;
    QToolButton* btnLogout = nullptr;
    QWidget* ControlBar1 = nullptr;
    QToolBar* ToolBarCommon = nullptr;
    QToolBar* ToolBarSupport = nullptr;
    QFrame* PanelUpdateNotice = nullptr;
    // A new message arrived: its sender and title, a button that opens the message platform and
    // one that closes the notice.
    QFrame* PanelMessageNotice = nullptr;
    QLabel* lbMessageNotice = nullptr;
    QCheckBox* chkAutoRemindUpdate = nullptr;
    QMenu* PopupMenuBar = nullptr;
    QMenu* PopupMenuNav = nullptr;
    QWidget* PanelTab = nullptr;
    QWidget* PanelWinIcon = nullptr;
    QToolButton* btnNav = nullptr;
    QWidget* PanelWin = nullptr;
    QToolButton* ImageMin = nullptr;
    QToolButton* ImageMax = nullptr;
    QToolButton* ImageClose = nullptr;
    TMultilanguage* Multilanguage1 = nullptr;
    // Filled at first show; other windows address their pictures by position: the navigation
    // page ImageListNavBas and ImageListMain, the document editors' tool bar ImageListVoucher.
    TImageList ImageListMain;
    TImageList ImageListVoucher;
    TImageList ImageListNavBas;

    // --- TMainFormLink
    bool HasChildTab(quint64 AChildId) const override;
    void AddChildTab(quint64 AChildId, const QString& ACaption) override;
    void SelectChildTab(quint64 AChildId) override;
    void RemoveChildTab(quint64 AChildId) override;
    QList<QAction*> EditActions() const override;
    void ShowColumnProperty(QWidget* AGrid) override;
    void AddMDIChild(QWidget* AForm) override;
    QList<QWidget*> MDIChildren() const override;
    void OpenVoucher(int AVoucherType, CMD ACMD, const QString& AVoucherNO, bool AReuse) override;
    bool HasVoucherEditor(int AVoucherType) const override;

signals:
    // An operator signed in (also a later sign-in of another operator).
    void OperatorSignedIn();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;

private:
    void CreateActions();
    void LoadImages();
    void CreateMenus();
    void CreateToolBars();
    void CreateTabStrip(QWidget* parent);
    void CreateStatusBar(QWidget* parent);
    void CreateUpdateNotice(QWidget* parent);
    void CreateMessageNotice(QWidget* parent);
    void CreateWindowPanels(QHBoxLayout* ATabLayout);
    void ApplyBarsSwitches();
    QString IdleStatusText() const;
    QString FLastIdleText;
    void InstallHintHandler();
    // Caption-less mode: a press on the empty tab panel starts a move, a double click toggles
    // maximised and normal; true when the event was taken.
    bool TabPanelMouse(QObject* watched, QEvent* event);
    void DragWindow(const QPoint& AGlobalPos);
    void ToggleMaximized();
    void SetCaptionHidden(bool AHidden);
    void SetCaptions();
    static QString BrandCaption();
    void LanguageChanged();
    void ShowMenuBar(bool AShow);
    void SelectedTabChanged(int AIndex);
    void CloseTab(int AIndex);
    void CloseOtherTabs();
    void SetStatusMessage(const QString& AText);
    void SetPanelText(QLabel* APanel, const QString& AText);
    int TabOf(quint64 AChildId) const;
    QWidget* ChildOfTab(int AIndex) const;

    QHash<QString, QAction*> FActions;
    QHash<QString, QMenu*> FTopMenus;
    QMenuBar* FMenuBar = nullptr;
    QAction* FLanguageMenu = nullptr;
    int FMessageTicks = 0;
    // The newest message of another operator already seen unread, and whose it is: messages up
    // to it raise no notice again.
    qlonglong FNoticedMessageID = -1;
    int FNoticedOwner = -1;
    bool FLockShown = false;
    bool FAskExit = true;
    QWidget* FLock = nullptr;
    bool FCaptionHidden = false;
    // The title the program gave the window, without a maximised window's title after it.
    QString FOwnTitle;
    bool FTitleGuard = false;
    bool FSelectingTab = false;
    // Where the window's corner sits relative to the pointer while it is dragged.
    QPoint FDragOffset;
    bool FDragging = false;
};

// The main window of the program run (nullptr before it exists).
extern TFrmMain* FrmMain;
