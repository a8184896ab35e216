// The main window without its title bar: chosen by hiding both the menu bar and the tool
// bar, so that the tab panel alone heads the window. The tab panel then stands in for the
// title bar (drag to move, double click to maximise or restore) and the panels left and right
// of the tabs carry the navigation menu and the window buttons.

#include "shell/TFrmMain.h"

#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "foundation/forms/TImageList.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {

// A window button with the program's own bitmap, or the style's picture where the program
// has none.
QToolButton* WindowButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                          const QString& bitmap = QString()) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    const std::optional<QPixmap> own = bitmap.isEmpty() ? std::nullopt : LoadResourceBitmap(bitmap);
    button->setIcon(own ? QIcon(*own) : parent->style()->standardIcon(picture));
    return button;
}

} // namespace

void TFrmMain::CreateWindowPanels(QHBoxLayout* ATabLayout) {
    PanelWinIcon = new QWidget(PanelTab);
    PanelWinIcon->setObjectName(QStringLiteral("PanelWinIcon"));
    auto* left = new QHBoxLayout(PanelWinIcon);
    left->setContentsMargins(2, 0, 2, 0);
    btnNav = new QToolButton(PanelWinIcon);
    btnNav->setObjectName(QStringLiteral("btnNav"));
    btnNav->setAutoRaise(true);
    LoadGlyph(btnNav, QStringLiteral("list"));
    btnNav->setToolTip(QStringLiteral("业务导航"));
    left->addWidget(btnNav);

    PanelWin = new QWidget(PanelTab);
    PanelWin->setObjectName(QStringLiteral("PanelWin"));
    auto* right = new QHBoxLayout(PanelWin);
    right->setContentsMargins(2, 0, 2, 0);
    right->setSpacing(0);
    ImageMin = WindowButton(PanelWin, "ImageMin", QStyle::SP_TitleBarMinButton, QStringLiteral("min"));
    ImageMax = WindowButton(PanelWin, "ImageMax", QStyle::SP_TitleBarMaxButton);
    ImageClose = WindowButton(PanelWin, "ImageClose", QStyle::SP_TitleBarCloseButton, QStringLiteral("winclose"));
    for (QToolButton* b : {ImageMin, ImageMax, ImageClose}) right->addWidget(b);

    ATabLayout->insertWidget(0, PanelWinIcon);
    ATabLayout->addWidget(PanelWin);
    PanelWinIcon->hide();
    PanelWin->hide();

    // The eight navigation pages, as the tool bar's navigation button offers them.
    PopupMenuNav = new QMenu(this);
    PopupMenuNav->setObjectName(QStringLiteral("PopupMenuNav"));
    for (const char* name : {"nav_jczl", "nav_djlr", "nav_cgfx", "nav_scfx", "nav_kcfx", "nav_xsfx", "nav_ympd", "nav_xttx"})
        if (QAction* a = Action(QLatin1String(name))) PopupMenuNav->addAction(a);

    connect(ImageMin, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(ImageMax, &QToolButton::clicked, this, [this] { ToggleMaximized(); });
    connect(ImageClose, &QToolButton::clicked, this, &QWidget::close);
    connect(btnNav, &QToolButton::clicked, this, [this] {
        UpdateActions();
        PopupMenuNav->popup(btnNav->mapToGlobal(QPoint(0, btnNav->height())));
    });
    PanelTab->installEventFilter(this);
    TabCtrlWindows->installEventFilter(this);
}

// Both bars hidden: no title bar; otherwise the normal frame.
void TFrmMain::ApplyBarsSwitches() {
    if (HideMenuBar && HideNavToolBar) HideCaption();
    else ShowCaption();
}

void TFrmMain::HideCaption() { SetCaptionHidden(true); }

void TFrmMain::ShowCaption() { SetCaptionHidden(false); }

void TFrmMain::SetCaptionHidden(bool AHidden) {
    if (FCaptionHidden == AHidden) return;
    FCaptionHidden = AHidden;
    FDragging = false;
    // A change of window flags hides a shown window; it comes back in the state it had.
    const bool shown = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, AHidden);
    if (shown) show();
    PanelWin->setVisible(AHidden);
    PanelWinIcon->setVisible(AHidden);
}

void TFrmMain::ToggleMaximized() {
    if (isMaximized()) showNormal();
    else showMaximized();
}

void TFrmMain::DragWindow(const QPoint& AGlobalPos) {
    if (isMaximized()) return;
    // The window system moves the window itself where it can (as a title bar would); elsewhere
    // the window follows the pointer until the button is released.
    if (QWindow* handle = windowHandle(); handle && handle->startSystemMove()) return;
    FDragOffset = AGlobalPos - pos();
    FDragging = true;
}

bool TFrmMain::TabPanelMouse(QObject* watched, QEvent* event) {
    if (!FCaptionHidden || (watched != PanelTab && watched != TabCtrlWindows)) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The tabs themselves keep their clicks, drags and double clicks.
    if (watched == TabCtrlWindows && !FDragging && TabCtrlWindows->tabAt(mouse->position().toPoint()) >= 0)
        return false;
    const QPoint global = mouse->globalPosition().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton) return false;
        DragWindow(global);
        return true;
    case QEvent::MouseButtonDblClick:
        if (mouse->button() != Qt::LeftButton) return false;
        FDragging = false;
        ToggleMaximized();
        return true;
    case QEvent::MouseMove:
        if (!FDragging) return false;
        move(global - FDragOffset);
        return true;
    default:
        if (!FDragging) return false;
        FDragging = false;
        return true;
    }
}
