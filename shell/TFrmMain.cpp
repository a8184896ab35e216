/*
 * Runs the program's main window: notices, bars and tab strip stand above the area with the child
 * windows, and the status bar below it. Tabs and windows are tied by child id: tsTabHandls holds
 * one id for each tab in tab order, so the two must change together. A one-second timer drives the
 * business clock, the check for new messages and the idle lock. Buttons and status panels pass
 * action names to ExecuteAction. Closing the window asks the operator if so set, then closes the
 * children, and one refusal keeps the program open.
 */
#include "shell/TFrmMain.h"
#include "shell/UpdateProgram.h"

#include "datamodule/DM.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/WriteLog.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "foundation/forms/Multilanguage.h"
#include "foundation/forms/TBaseMDIChildForm.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "platform/mysql/MyQuery.h"
#include "platform/os/DesktopOpen.h"
#include "platform/os/IdleInputFilter.h"
#include "platform/ui/BalloonTip.h"
#include "posting/PeriodCheck.h"
#include "shell/BusinessClock.h"
#include "shell/PeriodServices.h"
#include "shell/SupportAddresses.h"
#include "shell/TFrmAskExit.h"
#include "shell/TFrmPassword.h"
#include "shell/TfrmExp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor. Code that may run without a main window,
// such as the sign-in dialog, tests it for null first.
TFrmMain* FrmMain = nullptr;
// The idle limit in seconds is LockWaitMinutes times this value: with 60, a wait of 5 minutes
// locks after 300 idle seconds.
int TFrmMain::SecondsPerLockMinute = 60;

namespace {

// A status-bar panel: its text and, where it has one, its "..." button.
QLabel* AddStatusPanel(QHBoxLayout* bar, QWidget* parent, const char* name, QToolButton** button,
                       const char* buttonName, bool stretch = false) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 0, 1, 0);
    auto* text = new QLabel(panel);
    // The label takes the panel's name with "Text" added, as in PanelStatusTimeText.
    text->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
    layout->addWidget(text, 1);
    // A null button pointer means a panel without a button. Otherwise the new button is handed
    // back through the pointer, and the caller connects it.
    if (button) {
        *button = new QToolButton(panel);
        (*button)->setObjectName(QLatin1String(buttonName));
        (*button)->setText(QStringLiteral("..."));
        layout->addWidget(*button);
    }
    bar->addWidget(panel, stretch ? 1 : 0);
    // The label is returned, not the frame around it. Callers reach the frame through the label's
    // parentWidget() to show or hide the whole panel.
    return text;
}

} // namespace

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmMain"));
    FrmMain = this;
    SetMainFormLink(this);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    CreateUpdateNotice(central);
    CreateMessageNotice(central);
    // The actions must exist before CreateStatusBar runs, because that looks up "datamanager" in
    // FActions to decide whether the button is shown.
    CreateActions();
    CreateMenus();
    ControlBar1 = new QWidget(central);
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    CreateToolBars();
    CreateTabStrip(central);
    MdiArea = new QMdiArea(central);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setViewMode(QMdiArea::SubWindowView);
    // Report windows open in the window area, maximised like every child window.
    TBaseDataViewForm::MDIHost() = [this](QWidget* AForm) { AddMDIChild(AForm); };
    layout->addWidget(PanelUpdateNotice);
    layout->addWidget(PanelMessageNotice);
    layout->addWidget(ControlBar1);
    layout->addWidget(TabCtrlWindows->parentWidget());
    layout->addWidget(MdiArea, 1);
    // CreateStatusBar adds its bar to this same layout, so it is called after the window area has
    // been added; called earlier, the bar would stand above it.
    CreateStatusBar(central);

    PopupMenuBar = new QMenu(this);
    PopupMenuBar->setObjectName(QStringLiteral("PopupMenuBar"));
    QAction* menuBarItem = PopupMenuBar->addAction(QStringLiteral("菜单栏(&M)"));
    menuBarItem->setObjectName(QStringLiteral("MenuItemMenuBar"));
    QAction* toolBarItem = PopupMenuBar->addAction(QStringLiteral("导航工具栏(&N)"));
    toolBarItem->setObjectName(QStringLiteral("MenuItemToolBar"));
    for (QAction* a : {menuBarItem, toolBarItem}) a->setCheckable(true);
    // The signal triggered comes from the operator's choice and not from setChecked, so the ticks
    // that showEvent sets do not write the settings back.
    connect(menuBarItem, &QAction::triggered, this, [this](bool checked) {
        HideMenuBar = !checked;
        ShowMenuBar(checked);
        IniWriteBool(StockIniFileName(), "switch", "HideMenuBar", HideMenuBar);
        ApplyBarsSwitches();
    });
    connect(toolBarItem, &QAction::triggered, this, [this](bool checked) {
        HideNavToolBar = !checked;
        ControlBar1->setVisible(checked);
        IniWriteBool(StockIniFileName(), "switch", "HideNavToolBar", HideNavToolBar);
        ApplyBarsSwitches();
    });
    // The tab strip's panel offers the same menu as the toolbar, so a hidden toolbar can be
    // brought back from there.
    for (QWidget* w : {static_cast<QWidget*>(ControlBar1), TabCtrlWindows->parentWidget()}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& p) { PopupMenuBar->popup(w->mapToGlobal(p)); });
    }

    SetCaptions();
    Multilanguage1 = new TMultilanguage(this, QStringLiteral("TFrmMain"));
    Multilanguage1->SetShowLanguageMenu(true);
    // Connected before SetActive, so that a language change raised by the activation already
    // reaches LanguageChanged.
    connect(Multilanguage1, &TMultilanguage::OnLanguageChange, this, [this] { LanguageChanged(); });
    Multilanguage1->SetActive(true);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    // The idle handler runs whenever the event loop has nothing left to do.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { ApplicationEventsIdle(); });
    InstallHintHandler();
    resize(1024, 720);
    // The window is created without a title bar when the settings hide both bars.
    ApplyBarsSwitches();
}

TFrmMain::~TFrmMain() {
    // The function stored here holds a pointer to this window. Left in place, opening a report
    // window afterwards would call into a destroyed object.
    TBaseDataViewForm::MDIHost() = nullptr;
    // Each shared pointer is cleared only while it still refers to this window, so one that has
    // been set to something else is left as it is.
    if (TBaseVoucherForm::ToolBarImages() == &ImageListVoucher) TBaseVoucherForm::ToolBarImages() = nullptr;
    if (MainFormLink() == this) SetMainFormLink(nullptr);
    if (FrmMain == this) FrmMain = nullptr;
}

// The program's title in the current language: the brand, "(Unicode)", and in front the
// workstation's own window title when one is set.
QString TFrmMain::BrandCaption() {
    QString caption = ReadLangString("FrmMain", "Caption", QStringLiteral("Tarvik(TM) 进销存管理系统")) +
                      QStringLiteral("(Unicode)");
    // With a window title of "Shop 2" the result reads "Shop 2 - " followed by the brand and
    // "(Unicode)"; with an empty one it begins with the brand.
    if (!windowcaption.isEmpty()) caption = windowcaption + QStringLiteral(" - ") + caption;
    return caption;
}

// An empty host is shown as localhost, so a database named stock reads "stock (localhost)".
void TFrmMain::SetCaptions() {
    // The database panel: "database (host)".
    const QString host = DatabaseSettings.host.isEmpty() ? QStringLiteral("localhost") : DatabaseSettings.host;
    PanelStatusDB->setText(QStringLiteral("%1 (%2)").arg(DatabaseSettings.DatabaseName, host));
    const QString caption = BrandCaption();
    // Stored before setWindowTitle, because the title change runs through event(), which compares
    // the new title with FOwnTitle.
    FOwnTitle = caption;
    setWindowTitle(caption);
    QApplication::setApplicationDisplayName(QString());
    // The application name carries the whole caption: the sign-in dialog shows it as its heading
    // and the exit question quotes it.
    QApplication::setApplicationName(caption);
}

void TFrmMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A window can receive show events again later. The property keeps the steps below to the
    // first one, so a repeat does not load the images or set the bars again.
    if (property("FirstShown").toBool()) return;
    setProperty("FirstShown", true);
    LoadImages();
    ControlBar1->setVisible(!HideNavToolBar);
    ShowMenuBar(!HideMenuBar);
    PopupMenuBar->actions().at(0)->setChecked(!HideMenuBar);
    PopupMenuBar->actions().at(1)->setChecked(!HideNavToolBar);
    // This fires toggled when the state changes, but the handler finds the box equal to
    // bAutoRemindUpdate and returns without writing the setting.
    chkAutoRemindUpdate->setChecked(bAutoRemindUpdate);
}

void TFrmMain::ShowMenuBar(bool AShow) { FMenuBar->setVisible(AShow); }

void TFrmMain::LanguageChanged() {
    // Captions set by the language component on the window; then the tabs follow their windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this)
            if (auto* lang = w->findChild<TMultilanguage*>(QString(), Qt::FindDirectChildrenOnly)) lang->UpdateLanguage();
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (auto* child = qobject_cast<TBaseMDIChildForm*>(sub->widget())) {
            // The child's language is updated first, because the tab text below is taken from its
            // window title.
            if (auto* lang = child->Language()) lang->UpdateLanguage();
            const int tab = TabOf(child->ChildId());
            // The four spaces added here are part of the tab text only; the window's own title
            // stays without them.
            if (tab >= 0) TabCtrlWindows->setTabText(tab, child->windowTitle() + QStringLiteral("    "));
        }
    // Built again from the brand: the shown title may carry the maximised window's title.
    const QString caption = BrandCaption();
    FOwnTitle = caption;
    setWindowTitle(caption);
    QApplication::setApplicationName(caption);
    // The period panel's text is built from a language string and does not change by itself.
    // Before sign-in the panel is hidden and there is nothing to renew.
    if (bLoggedIn) RefreshPeriod();
}

// --- tab strip -----------------------------------------------------------------------

void TFrmMain::CreateTabStrip(QWidget* parent) {
    auto* panel = new QWidget(parent);
    PanelTab = panel;
    panel->setObjectName(QStringLiteral("PanelTab"));
    panel->setFixedHeight(26);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    TabCtrlWindows = new TDblClickTabControl(panel);
    TabCtrlWindows->setObjectName(QStringLiteral("TabCtrlWindows"));
    TabCtrlWindows->setMovable(true);
    TabCtrlWindows->setExpanding(false);
    TabCtrlWindows->setDrawBase(false);
    layout->addWidget(TabCtrlWindows, 1);
    CreateWindowPanels(layout);
    connect(TabCtrlWindows, &QTabBar::currentChanged, this, [this](int i) { SelectedTabChanged(i); });
    // Dragging a tab must move its id as well, or a tab would open another tab's window. With the
    // ids 7, 8, 9, moving tab 0 to place 2 gives 8, 9, 7.
    connect(TabCtrlWindows, &QTabBar::tabMoved, this, [this](int from, int to) { tsTabHandls.move(from, to); });
    TabCtrlWindows->OnDblClick = [this](QObject*) { CloseTab(TabCtrlWindows->currentIndex()); };
    auto* popup = new QMenu(TabCtrlWindows);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* close = popup->addAction(QStringLiteral("关闭(&C)"));
    close->setObjectName(QStringLiteral("C3"));
    QAction* others = popup->addAction(QStringLiteral("关闭其它窗口(&O)"));
    others->setObjectName(QStringLiteral("MenuItem_CloseOther"));
    connect(close, &QAction::triggered, this, [this] { CloseTab(TabCtrlWindows->currentIndex()); });
    connect(others, &QAction::triggered, this, [this] { CloseOtherTabs(); });
    TabCtrlWindows->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TabCtrlWindows, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(TabCtrlWindows->mapToGlobal(p)); });
}

// The ids are kept as decimal text, so the number is converted before the search. The result is -1
// when the window has no tab.
int TFrmMain::TabOf(quint64 AChildId) const { return tsTabHandls.indexOf(QString::number(AChildId)); }

// Turns a tab's place into its id and looks for the child window with that id. The result is null
// for an index out of range and for a window no longer in the area, so callers test it.
QWidget* TFrmMain::ChildOfTab(int AIndex) const {
    if (AIndex < 0 || AIndex >= tsTabHandls.size()) return nullptr;
    const quint64 id = tsTabHandls.at(AIndex).toULongLong();
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (auto* child = qobject_cast<TBaseMDIChildForm*>(sub->widget()); child && child->ChildId() == id) return child;
    return nullptr;
}

bool TFrmMain::HasChildTab(quint64 AChildId) const { return TabOf(AChildId) >= 0; }

void TFrmMain::AddChildTab(quint64 AChildId, const QString& ACaption) {
    // The id goes in before the tab. The first tab added becomes current at once, and
    // SelectedTabChanged then expects to find its id in the list.
    tsTabHandls << QString::number(AChildId);
    const int tab = TabCtrlWindows->addTab(ACaption);
    auto* closeButton = new QToolButton(TabCtrlWindows);
    closeButton->setObjectName(QStringLiteral("sbtn_%1").arg(AChildId));
    closeButton->setAutoRaise(true);
    closeButton->setFixedSize(14, 14);
    closeButton->setText(QStringLiteral("×"));
    // The close is put off to the event loop, since it can remove the tab and with it this button,
    // which must not happen inside the button's own click. The child's id is captured rather than
    // the tab's index, because tabs can be moved.
    connect(closeButton, &QToolButton::clicked, this,
            [AChildId] { QTimer::singleShot(0, [AChildId] { TBaseMDIChildForm::CloseTabButtonClick(AChildId); }); });
    TabCtrlWindows->setTabButton(tab, QTabBar::RightSide, closeButton);
}

void TFrmMain::SelectChildTab(quint64 AChildId) {
    // While a tab brings its window to the front, the maximised windows that change state on
    // the way must not select their own tabs: they would hand the activation back and forth.
    if (FSelectingTab) return;
    const int tab = TabOf(AChildId);
    if (tab >= 0 && TabCtrlWindows->currentIndex() != tab) TabCtrlWindows->setCurrentIndex(tab);
}

void TFrmMain::RemoveChildTab(quint64 AChildId) {
    const int tab = TabOf(AChildId);
    if (tab < 0) return;
    // The id goes out before removeTab, which may make another tab current and so call
    // SelectedTabChanged. By then list and tabs agree again: closing 8 out of 7, 8, 9 leaves 7, 9,
    // and index 1 already means 9.
    tsTabHandls.removeAt(tab);
    if (QWidget* button = TabCtrlWindows->tabButton(tab, QTabBar::RightSide)) {
        TabCtrlWindows->setTabButton(tab, QTabBar::RightSide, nullptr);
        button->hide();
        button->deleteLater();  // never inside its own click
    }
    TabCtrlWindows->removeTab(tab);
    // With the last tab gone no window is left to describe, and the status bar returns to the
    // welcome text.
    if (tsTabHandls.isEmpty()) SetStatusMessage(GetLangString("Welcome"));
}

void TFrmMain::SelectedTabChanged(int AIndex) {
    // The tab bar reports -1 when no tab is left. FSelectingTab also turns away a change that
    // arrives while another selection is still being carried out.
    if (FSelectingTab || AIndex < 0 || AIndex >= tsTabHandls.size()) return;
    // The flag falls back to its old value however the method is left, also through an exception.
    // Left set, it would stop tabs and windows from following each other.
    const QScopedValueRollback<bool> selecting(FSelectingTab, true);
    if (QWidget* child = ChildOfTab(AIndex)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) MdiArea->setActiveSubWindow(sub);
        child->raise();
    }
}

void TFrmMain::CloseTab(int AIndex) {
    // This only asks the window to close. A window that refuses, for instance over unsaved work,
    // keeps its tab.
    if (QWidget* child = ChildOfTab(AIndex)) child->close();
}

// Every tabbed window but the selected one and the navigation page.
void TFrmMain::CloseOtherTabs() {
    const int keep = TabCtrlWindows->currentIndex();
    // Counting down keeps the indices valid while tabs vanish: with four tabs and tab 1 kept, tabs
    // 3, 2 and 0 are closed in that order. The kept tab shifts only once the loop is already below
    // it, so the fixed value of keep stays good.
    for (int i = tsTabHandls.size() - 1; i >= 0; --i) {
        if (i == keep) continue;
        QWidget* child = ChildOfTab(i);
        if (child && child->metaObject()->className() != QByteArray("TFrmNavigate")) child->close();
    }
}

// --- status bar ----------------------------------------------------------------------

void TFrmMain::CreateStatusBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("PanelStatusBar"));
    bar->setFixedHeight(24);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QToolButton* btnAdjustDateTime = nullptr;
    QToolButton* btnDatamanager = nullptr;
    PanelStatusMessage = AddStatusPanel(layout, bar, "PanelStatusMessage", nullptr, nullptr, true);
    PanelStatusTime = AddStatusPanel(layout, bar, "PanelStatusTime", &btnAdjustDateTime, "btnAdjustDateTime");
    PanelStatusPeriod = AddStatusPanel(layout, bar, "PanelStatusPeriod", &btnPeriod, "btnPeriod");
    PanelStatusOperator = AddStatusPanel(layout, bar, "PanelStatusOperator", &btnLogout, "btnLogout");
    PanelStatusDB = AddStatusPanel(layout, bar, "PanelStatusDB", &btnDatamanager, "btnDatamanager");
    btnMessageAlarm = new QPushButton(QStringLiteral("广播信息平台……"), bar);
    btnMessageAlarm->setObjectName(QStringLiteral("btnMessageAlarm"));
    btnMessageAlarm->setFlat(true);
    layout->addWidget(btnMessageAlarm);
    // The cast is unchecked: the parent must have a QVBoxLayout, as the central widget set up in
    // the constructor does.
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(bar);
    btnPeriod->hide();
    btnLogout->hide();
    // A program part without the data manager does not offer its button either.
    if (!FActions.contains(QStringLiteral("datamanager"))) btnDatamanager->hide();
    // The period and operator panels stay hidden with their buttons until ShowSignedIn has
    // something to put in them.
    PanelStatusPeriod->parentWidget()->hide();
    PanelStatusOperator->parentWidget()->hide();
    // A click on a panel or its button runs the panel's action.
    const std::pair<QToolButton*, const char*> clicks[] = {{btnAdjustDateTime, "AdjustDateTime"},
                                                           {btnPeriod, "PeriodInfo"},
                                                           {btnLogout, "Logout"},
                                                           {btnDatamanager, "datamanager"}};
    for (const auto& [button, action] : clicks) {
        const QString name = QLatin1String(action);
        connect(button, &QToolButton::clicked, this, [this, name] { ExecuteAction(name); });
        // The action's name is stored on the frame, where eventFilter finds it, so a click beside
        // the button has the same effect as one on it. The label lets mouse events through to the
        // frame, while the button keeps its own, so one click does not run the action twice.
        button->parentWidget()->setProperty("panelAction", name);
        button->parentWidget()->installEventFilter(this);
    }
    connect(btnMessageAlarm, &QPushButton::clicked, this, [this] { ExecuteAction(QStringLiteral("msgplatform")); });
    SetStatusMessage(GetLangString("Welcome"));
    PanelStatusTime->setText(BusinessDateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The tab panel's handler looks at the event first, and an event it has dealt with goes no
    // further.
    if (TabPanelMouse(watched, event)) return true;
    if (event->type() == QEvent::MouseButtonRelease && watched->property("panelAction").isValid())
        ExecuteAction(watched->property("panelAction").toString());
    return QMainWindow::eventFilter(watched, event);
}

// A maximised window's title is shown after the program's own, in brackets. The window area
// does that with the program's title as it found it when a window was maximised (and keeps
// it per window), so that after the program changed its title (a change of language) the
// older one came back; the title the program gave is put in front again here. The window
// area's watch on this window's title is left out while it is, and the active window's
// put back afterwards.
bool TFrmMain::event(QEvent* e) {
    const bool done = QMainWindow::event(e);
    // FTitleGuard marks the title change made below, which comes back through this method and
    // would otherwise be handled a second time.
    if (e->type() != QEvent::WindowTitleChange || FTitleGuard || !MdiArea) return done;
    const QString title = windowTitle();
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        const QString suffix = QStringLiteral(" - [") + sub->windowTitle() + QLatin1Char(']');
        if (!sub->isMaximized() || !title.endsWith(suffix)) continue;
        // The part before the suffix is compared with the program's own title. If the shown title
        // is "Old - [Orders]" while FOwnTitle is "New", it is set to "New - [Orders]"; if the
        // front already matches, nothing is changed.
        if (!FOwnTitle.isEmpty() && title.chopped(suffix.size()) != FOwnTitle) {
            FTitleGuard = true;
            const QList<QMdiSubWindow*> subs = MdiArea->subWindowList();
            for (QMdiSubWindow* s : subs) removeEventFilter(s);
            setWindowTitle(FOwnTitle + suffix);
            if (QMdiSubWindow* active = MdiArea->activeSubWindow(); active && active->isMaximized())
                installEventFilter(active);
            FTitleGuard = false;
        }
        // A title with a window's suffix is not stored, or the bracketed part would be taken for
        // the program's own title and repeated in front of the next one.
        return done;
    }
    // No maximised window's suffix was found, so whatever was set is now the program's own title.
    FOwnTitle = title;
    return done;
}

// A status panel is as wide as its text, also when the text changes while the panel is hidden.
void TFrmMain::SetPanelText(QLabel* APanel, const QString& AText) {
    APanel->setText(AText);
    APanel->setMinimumWidth(APanel->sizeHint().width());
}

void TFrmMain::SetStatusMessage(const QString& AText) {
    if (PanelStatusMessage->text() != AText) PanelStatusMessage->setText(AText);
}

void TFrmMain::RefreshPeriod() {
    if (!DM) return;
    // The status bar never stops the program: a failed read shows the period as unknown.
    QString period = QStringLiteral("N/A");
    try {
        // If the read throws, the assignment does not take place and period keeps "N/A", which is
        // then shown like any other period.
        period = posting::GetCurrentQJ(DM->dmglobal);
    } catch (const std::exception& e) {
        WriteLog(DM->ShowDbError(e));
    }
    SetPanelText(PanelStatusPeriod, FormatLangText(GetLangString("xtqj"), {period}));
}

// Undoes the hiding done in CreateStatusBar. It runs after each sign-in, so a later operator's
// name replaces the former one. The signal goes out last, when the panels are already up to date.
void TFrmMain::ShowSignedIn() {
    SetPanelText(PanelStatusOperator, CurrentUser.UserName);
    PanelStatusOperator->parentWidget()->show();
    PanelStatusPeriod->parentWidget()->show();
    btnLogout->show();
    btnPeriod->show();
    RefreshPeriod();
    emit OperatorSignedIn();
}

void TFrmMain::RefreshMessagePlatform() {
    if (!DM) return;
    // This counts every unread message addressed to the operator, also those he sent himself. The
    // query further down leaves his own out, so the button can show a number without a notice
    // appearing.
    const quint32 count = DM->GetRecCount("inbox", QStringLiteral("OwnerID=%1 and `read`=0").arg(CurrentUser.ID));
    btnMessageAlarm->setText(count == 0 ? GetLangString("messagealarm1")
                                        : FormatLangText(GetLangString("messagealarm"), {QString::number(count)}));
    if (count == 0) HideMessageNotice();
    // The newest unread message of another operator; a read that fails only leaves the notice
    // as it is.
    qlonglong newest = 0;
    QString sender, title;
    try {
        tarvik::mysql::TMyQuery q(DM->dmglobal);
        q.Open(QStringLiteral("select inbox.ID,concat(inbox.SenderID,\" - \",ifnull(user.username,\"\")),inbox.title "
                              "from inbox left join user on user.id=inbox.SenderID where inbox.OwnerID=%1 and "
                              "inbox.`read`=0 and inbox.SenderID<>%1 order by inbox.ID desc limit 1")
                   .arg(CurrentUser.ID));
        // Without a row newest stays 0, and no notice is raised.
        if (q.RecordCount() > 0) {
            newest = q.Value(0, 0).AsInteger();
            sender = q.Value(0, 1).AsString();
            title = q.Value(0, 2).AsString();
        }
    } catch (const std::exception& e) {
        WriteLog(DM->ShowDbError(e));
        return;
    }
    // At sign-in the waiting messages are counted on the button, not announced.
    if (FNoticedOwner != CurrentUser.ID) {
        // The first reading for an operator only records where he stands. It also takes away a
        // notice left from the operator before him.
        FNoticedOwner = CurrentUser.ID;
        FNoticedMessageID = newest;
        HideMessageNotice();
        return;
    }
    // Only an id above the last one noted is announced. If 40 was the newest at sign-in, a later
    // 42 is announced once, and the following polls find 42 again and stop here. When several
    // messages arrive between two polls, the notice names the newest.
    if (newest <= FNoticedMessageID) return;
    FNoticedMessageID = newest;
    lbMessageNotice->setText(FormatLangText(GetLangString("newmsgnotice"), {sender, title}));
    PanelMessageNotice->show();
    QApplication::alert(this);
}

void TFrmMain::HideMessageNotice() {
    if (PanelMessageNotice) PanelMessageNotice->hide();
}

// --- timer ---------------------------------------------------------------------------

void TFrmMain::Timer1Timer() {
    TickBusinessClock();
    const QString now = BusinessDateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    // The text goes down to the minute, so most ticks find it unchanged and leave the label alone.
    if (PanelStatusTime->text() != now) PanelStatusTime->setText(now);
    if (!bLoggedIn) return;
    // With one tick a second the poll is due about once a minute. The counter is reset before the
    // transaction test, so a poll that falls into a transaction is dropped and the next one comes
    // after another 60 ticks.
    if (++FMessageTicks >= 60) {
        FMessageTicks = 0;
        // The poll shares the one connection: never inside a posting's transaction.
        if (DM && !DM->dmglobal.InTransaction()) RefreshMessagePlatform();
    }
    // A wait of 0 turns the idle lock off. The test stands below the message poll, which must go
    // on without the lock.
    if (LockWaitMinutes == 0) return;
    // While the lock is up, each tick brings it back to the front instead of measuring the idle
    // time and opening another.
    if (FLock) {
        FLock->raise();
        // The lock's own error balloon stays above it.
        if (QWidget* balloon = tarvik::ui::ActiveBalloonTip()) balloon->raise();
        return;
    }
    if (GetIdleSeconds() >= quint32(LockWaitMinutes) * quint32(SecondsPerLockMinute)) ShowScreenLock();
}

void TFrmMain::ShowScreenLock() {
    if (FLock) return;
    // FLock is set inside the function that creates the form, not after the call, because
    // Timer1Timer needs it while the modal form is still open. Once the form has closed the
    // pointer is cleared, or the timer would go on raising a form that is gone.
    ShowModalForm([this](QWidget* parent) -> QDialog* {
        auto* lock = new TFrmPassword(parent);
        FLock = lock;
        return lock;
    });
    FLock = nullptr;
}

// --- update notice -------------------------------------------------------------------

void TFrmMain::CreateUpdateNotice(QWidget* parent) {
    PanelUpdateNotice = new QFrame(parent);
    PanelUpdateNotice->setObjectName(QStringLiteral("PanelUpdateNotice"));
    PanelUpdateNotice->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(PanelUpdateNotice);
    auto* ask = new QLabel(QStringLiteral("TarvikTM系统升级程序检测到最新版本，是否升级？"), PanelUpdateNotice);
    ask->setObjectName(QStringLiteral("lbAskUpdate"));
    auto* log = new QLabel(QStringLiteral("<a href=\"#\">查看升级历史</a>"), PanelUpdateNotice);
    log->setObjectName(QStringLiteral("lbViewChangeLog"));
    chkAutoRemindUpdate = new QCheckBox(QStringLiteral("有升级版本时，请通知我。"), PanelUpdateNotice);
    chkAutoRemindUpdate->setObjectName(QStringLiteral("chkAutoRemindUpdate"));
    auto* no = new QPushButton(QStringLiteral("否"), PanelUpdateNotice);
    no->setObjectName(QStringLiteral("btnNoUpdate"));
    auto* yes = new QPushButton(QStringLiteral("是"), PanelUpdateNotice);
    yes->setObjectName(QStringLiteral("btnUpdate"));
    layout->addWidget(ask);
    layout->addWidget(log);
    layout->addStretch();
    layout->addWidget(chkAutoRemindUpdate);
    layout->addWidget(no);
    layout->addWidget(yes);
    PanelUpdateNotice->hide();
    connect(log, &QLabel::linkActivated, this, [] { ShellOpen(SupportAddress(TSupportKind::ChangeLog)); });
    connect(no, &QPushButton::clicked, PanelUpdateNotice, &QWidget::hide);
    // The check found the newer release and the panel asked: the update goes ahead.
    connect(yes, &QPushButton::clicked, this, [this] { InstallUpdate(this); });
    connect(chkAutoRemindUpdate, &QCheckBox::toggled, this, [](bool on) {
        // Only a real change is stored. Setting the box from bAutoRemindUpdate, as showEvent does,
        // ends here.
        if (on == bAutoRemindUpdate) return;
        bAutoRemindUpdate = on;
        IniWriteBool(StockIniFileName(), "switch", "bAutoRemindUpdate", on);
    });
}

void TFrmMain::ShowUpdateNotice() { PanelUpdateNotice->show(); }

// --- message notice ------------------------------------------------------------------

void TFrmMain::CreateMessageNotice(QWidget* parent) {
    PanelMessageNotice = new QFrame(parent);
    PanelMessageNotice->setObjectName(QStringLiteral("PanelMessageNotice"));
    PanelMessageNotice->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(PanelMessageNotice);
    lbMessageNotice = new QLabel(PanelMessageNotice);
    lbMessageNotice->setObjectName(QStringLiteral("lbMessageNotice"));
    // Sender and title are what operators typed: shown as they stand, never as markup.
    lbMessageNotice->setTextFormat(Qt::PlainText);
    auto* read = new QPushButton(QStringLiteral("阅读"), PanelMessageNotice);
    read->setObjectName(QStringLiteral("btnReadMessage"));
    auto* close = new QPushButton(QStringLiteral("关闭"), PanelMessageNotice);
    close->setObjectName(QStringLiteral("btnHideMessageNotice"));
    layout->addWidget(lbMessageNotice, 1);
    layout->addWidget(read);
    layout->addWidget(close);
    PanelMessageNotice->hide();
    // Reading opens the same action as the status bar's message button. The notice itself is not
    // hidden here; RefreshMessagePlatform hides it when no unread message is left.
    connect(read, &QPushButton::clicked, this, [this] { ExecuteAction(QStringLiteral("msgplatform")); });
    connect(close, &QPushButton::clicked, this, [this] { HideMessageNotice(); });
}

// --- exit ----------------------------------------------------------------------------

void TFrmMain::CloseWithoutAsking() {
    // This leaves out the exit question only. The children are still asked to close, and one that
    // refuses keeps the program open. The flag stays off afterwards.
    FAskExit = false;
    close();
}

bool TFrmMain::CloseMDIChildren() {
    // A refusal does not end the loop: the remaining windows are still asked, so some may be
    // closed even when the result is false.
    bool all = true;
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (!sub->close()) all = false;
    return all;
}

void TFrmMain::closeEvent(QCloseEvent* e) {
    // The question comes only when both switches are on: bAskExit is the setting, and FAskExit is
    // what CloseWithoutAsking turns off.
    if (FAskExit && bAskExit) {
        TFrmAskExit ask(this);
        ask.lbInfo->setText(FormatLangText(GetLangString("exitsystem"), {QApplication::applicationName()}));
        if (ask.exec() != QDialog::Accepted) {
            e->ignore();
            return;
        }
    }
    // Children close first, each removing its tab; an editor whose save question is cancelled
    // stays open, and so does the program with it.
    if (!CloseMDIChildren()) {
        e->ignore();
        return;
    }
    if (frmExp) frmExp->hide();
    e->accept();
}

void TFrmMain::AddMDIChild(QWidget* AForm) {
    QMdiSubWindow* sub = MdiArea->addSubWindow(AForm);
    // A closed window is deleted together with the form in it, so a pointer to the form must not
    // be kept past its closing.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    AForm->show();
    sub->showMaximized();
    MdiArea->setActiveSubWindow(sub);
}

QList<QWidget*> TFrmMain::MDIChildren() const {
    QList<QWidget*> children;
    // Stacking order lists the topmost window last. The loop walks it backwards, so the caller
    // gets the window in front as the first entry.
    const QList<QMdiSubWindow*> subs = MdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = subs.crbegin(); it != subs.crend(); ++it)
        if ((*it)->widget()) children << (*it)->widget();
    return children;
}

void TFrmMain::OpenVoucher(int AVoucherType, CMD ACMD, const QString& AVoucherNO, bool AReuse) {
    OpenVoucherForm(static_cast<TVoucherType>(AVoucherType), ACMD, AVoucherNO, AReuse);
}

bool TFrmMain::HasVoucherEditor(int AVoucherType) const {
    // The leading :: picks the free function. Without it the name would mean this method itself.
    return ::HasVoucherEditor(static_cast<TVoucherType>(AVoucherType));
}
