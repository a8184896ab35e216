// The main window's actions, menus and tool bars, built from the action table and the
// registered targets; the update rule; the two ways windows open.

#include "shell/TFrmMain.h"

#include "datamodule/DM.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/WriteLog.h"
#include "foundation/forms/TFrmColumnProperty.h"
#include "foundation/language/Language.h"
#include "shell/ActionRegistry.h"
#include "platform/mysql/MyError.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

// A window that could not be shown: logged and shown with its own text; a database error (a
// lost server while the window read its data) in the translator's words, as an error.
void ShowOpenFailure(const std::exception& e) {
    // The exception's dynamic type decides both text and caption. While DM is still null, even a
    // database error falls back to its own what() text, but the box keeps the Error caption.
    const bool database = dynamic_cast<const tarvik::mysql::EMyException*>(&e) != nullptr;
    const QString text = database && DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what());
    WriteLog(text);
    MessageBox(nullptr, text, database ? TMsgCaption::Error : TMsgCaption::Information, TMsgIcon::Error);
}

// CreateMenus builds the menus in this order and HideMenu walks the same table again, so a group
// added here gets both its menu and its visibility rule.
const TMenuGroup kTopMenus[] = {TMenuGroup::jczlsz, TMenuGroup::crkgl, TMenuGroup::cgfx, TMenuGroup::scfx,
                                TMenuGroup::kcsjfx, TMenuGroup::xsfx,  TMenuGroup::pdgl, TMenuGroup::help};
} // namespace

// Has to run before CreateMenus and CreateToolBars: both look the actions up in FActions and
// silently leave out a name they do not find there.
void TFrmMain::CreateActions() {
    for (const TActionDesc& d : MainActionTable()) {
        if (!HasActionTarget(d.Name)) continue;  // its window is not part of the program yet
        auto* a = new QAction(d.Caption, this);
        a->setObjectName(d.Name);
        a->setShortcut(d.Shortcut);
        // With Qt's default window context a shortcut would work only while the main window is the
        // active one; this context lets it work from the program's other windows too.
        a->setShortcutContext(Qt::ApplicationShortcut);
        // The lambda keeps its own copy of the name, and ExecuteAction looks the target up by it
        // at each trigger, so no pointer to a target is held here.
        const QString name = d.Name;
        connect(a, &QAction::triggered, this, [this, name] { ExecuteAction(name); });
        addAction(a);
        FActions.insert(d.Name, a);
    }
    // The update rule runs whenever the program is idle.
    auto* idle = new QTimer(this);
    // A change in the operator's rights reaches the actions within about a quarter of a second,
    // even where nobody calls UpdateActions.
    idle->setInterval(250);
    connect(idle, &QTimer::timeout, this, [this] { UpdateActions(); });
    idle->start();
}

void TFrmMain::CreateMenus() {
    FMenuBar = new QMenuBar(this);
    setMenuBar(FMenuBar);
    for (TMenuGroup g : kTopMenus) {
        auto* menu = new QMenu(TopMenuCaption(g), FMenuBar);
        menu->setObjectName(TopMenuName(g));
        menu->menuAction()->setObjectName(TopMenuName(g));
        // A separator is held back until an action really follows it. With entries A, B (separator
        // before, no target) and C, B is skipped but its separator is kept, giving A, separator,
        // C; a separator before the menu's first entry is dropped.
        bool pendingSeparator = false;
        for (const TActionDesc& d : MainActionTable()) {
            if (d.Menu != g) continue;
            pendingSeparator = pendingSeparator || d.SeparatorBefore;
            QAction* a = FActions.value(d.Name);
            if (!a) continue;
            if (pendingSeparator && !menu->isEmpty()) menu->addSeparator();
            pendingSeparator = false;
            menu->addAction(a);
        }
        FMenuBar->addMenu(menu);
        FTopMenus.insert(TopMenuName(g), menu);
        // Brings the states up to date at the moment of opening instead of leaving them up to 250
        // ms old.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    }
}

void TFrmMain::CreateToolBars() {
    auto* layout = new QHBoxLayout(ControlBar1);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBarCommon = new QToolBar(ControlBar1);
    ToolBarCommon->setObjectName(QStringLiteral("ToolBarCommon"));
    // The common bar shows pictures, its actions' captions as hints; the support bar both.
    ToolBarCommon->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBarSupport = new QToolBar(ControlBar1);
    ToolBarSupport->setObjectName(QStringLiteral("ToolBarSupport"));
    ToolBarSupport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(ToolBarCommon);
    layout->addWidget(ToolBarSupport);
    layout->addStretch();
    // Uses the same held-back separator as the menus, with "-" as its mark. If neither exp nor
    // LocalHelp has an action, the marks on both sides of them melt into one separator between
    // kcmx and the lock button.
    const auto fill = [this](QToolBar* bar, const QStringList& names) {
        bool pendingSeparator = false;
        for (const QString& name : names) {
            if (name == QLatin1String("-")) {
                pendingSeparator = true;
                continue;
            }
            QAction* a = FActions.value(name);
            if (!a && name != QLatin1String("TBLOCK")) continue;
            if (pendingSeparator && !bar->actions().isEmpty()) bar->addSeparator();
            pendingSeparator = false;
            if (a) {
                bar->addAction(a);
                continue;
            }
            // The lock button is no action: it locks the screen at once.
            auto* lock = new QToolButton(bar);
            lock->setObjectName(QStringLiteral("TBLOCK"));
            lock->setText(QStringLiteral("锁定"));
            lock->setProperty("langClass", QStringLiteral("Button"));
            lock->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            lock->setAutoRaise(true);
            connect(lock, &QToolButton::clicked, this, [this] { ShowScreenLock(); });
            bar->addWidget(lock);
        }
    };
    fill(ToolBarCommon, {"Navigation", "nav_jczl", "nav_djlr", "nav_cgfx", "nav_scfx", "nav_kcfx", "nav_xsfx",
                         "nav_xttx", "-", "sskc", "kcmx", "-", "exp", "LocalHelp", "-", "TBLOCK", "exitsystem"});
    fill(ToolBarSupport, {"qqsuport", "-", "homepage", "-", "email"});
}

QMenu* TFrmMain::TopMenu(const QString& AName) const { return FTopMenus.value(AName); }

// The order is fixed, but an action that was not created is left out, so callers may get fewer
// than five and must not rely on positions.
QList<QAction*> TFrmMain::EditActions() const {
    QList<QAction*> list;
    for (const char* name : {"EditUndo1", "EditCut1", "EditCopy1", "EditPaste1", "EditSelectAll1"})
        if (QAction* a = FActions.value(QLatin1String(name))) list << a;
    return list;
}

void TFrmMain::ShowColumnProperty(QWidget* AGrid) { ShowColumnPropertyDialog(AGrid); }

// A menu shows only if it holds at least one real action and TopMenuVisible admits it for
// CurrentUser. CreateMenus must have run, because each menu is used without a null test; after a
// change of rights the method has to be called again.
void TFrmMain::HideMenu() {
    for (TMenuGroup g : kTopMenus) {
        QMenu* menu = FTopMenus.value(TopMenuName(g));
        bool anyAction = false;
        for (QAction* a : menu->actions()) anyAction = anyAction || !a->isSeparator();
        menu->menuAction()->setVisible(anyAction && TopMenuVisible(g, CurrentUser));
    }
    UpdateActions();
}

// A state is written only where it differs, so a timer tick without changes touches no action. A
// real change makes the action emit changed, which the flow diagram of the navigation page listens
// to.
void TFrmMain::UpdateActions() {
    for (auto it = FActions.cbegin(); it != FActions.cend(); ++it) {
        const TActionDesc* d = FindActionDesc(it.key());
        if (!d) continue;
        const TActionState s = ActionState(*d, CurrentUser);
        if (it.value()->isVisible() != s.Visible) it.value()->setVisible(s.Visible);
        if (it.value()->isEnabled() != s.Enabled) it.value()->setEnabled(s.Enabled);
    }
}

// Menus, tool bars and the navigation page all come through here. False means there is no target
// or the action is disabled. True means the request was dealt with, not that a window opened: a
// refused period check and a database error during it also return true, after their message.
bool TFrmMain::ExecuteAction(const QString& AName) {
    QAction* a = FActions.value(AName);
    const TActionTarget* target = ActionTarget(AName);
    if (!target) return false;
    // A target can be registered under a name that has no action; it then runs without the enabled
    // test. Otherwise the states are refreshed first, so a right lost since the last tick already
    // counts.
    if (a) {
        UpdateActions();
        if (!a->isEnabled()) return false;
    }
    const TActionDesc* d = FindActionDesc(AName);
    if (d && d->Check != TPeriodCheck::None && DM) {
        QString message;
        bool ok = false;
        try {
            ok = CheckPeriodBeforeOpen(DM->dmglobal, d->Check, BusinessDateTime, message);
        } catch (const std::exception& e) {
            MessageBox(nullptr, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
            return true;
        }
        if (!ok) {
            MessageBox(nullptr, message, TMsgCaption::Information,
                       d->Check == TPeriodCheck::BooksOpened ? TMsgIcon::Warning : TMsgIcon::Information);
            return true;
        }
    }
    (*target)();
    return true;
}

// Keeps one window per class: an open one is brought to the front instead of creating another. The
// test uses inherits, so an open window of a derived class also counts as a match.
void TFrmMain::ShowMDIChild(const QMetaObject* AClass, const TFormFactory& ACreate) {
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (sub->widget() && sub->widget()->metaObject()->inherits(AClass)) {
            MdiArea->setActiveSubWindow(sub);
            sub->widget()->raise();
            return;
        }
    QWidget* form = nullptr;
    try {
        form = ACreate(nullptr);
        QMdiSubWindow* sub = MdiArea->addSubWindow(form);
        // Without this a closed window would only be hidden and stay in the area's list, where the
        // search above would find it again instead of building a fresh one.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        sub->showMaximized();
        MdiArea->setActiveSubWindow(sub);
    } catch (const std::exception& e) {
        ShowOpenFailure(e);
        if (form) form->deleteLater();
    }
}

// Returns the dialog's own result, or 0 after an error, which equals QDialog::Rejected, so a
// caller cannot tell a failed opening from a cancelled dialog. The unique_ptr destroys the dialog
// on return although the main window is its parent.
int TFrmMain::ShowModalForm(const TDialogFactory& ACreate) {
    std::unique_ptr<QDialog> form;
    try {
        form.reset(ACreate(this));
        return form->exec();
    } catch (const std::exception& e) {
        ShowOpenFailure(e);
        return 0;
    }
}
