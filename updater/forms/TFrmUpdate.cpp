/*
 * Builds the updater's window and shows in it what a TUpdater reports. The window calls updater_
 * to look for a release or to install one, and the TUpdateView methods implemented here put the
 * texts, the progress and the questions on screen. An update runs inside the click handler that
 * started it, so ProcessMessages() is what lets the window react meanwhile, and cancelling only
 * sets AbortTransfer for the running call. The update button follows ReleaseAvailable(), which is
 * asked again after each look and each update, while a disabled server box marks a running update.
 */
#include "updater/forms/TFrmUpdate.h"

#include "foundation/common/UpdateServers.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/forms/Multilanguage.h"
#include "foundation/language/Language.h"
#include "platform/os/DesktopOpen.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace tarvik::updater;

// The order of the steps matters. The widgets must exist before cboServerChange() makes the first
// look, because the view methods write to them without testing the pointers, and updater_ must
// exist because that call uses it at once.
TFrmUpdate::TFrmUpdate(TUpdaterParams params, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmUpdate"));
    setWindowTitle(QStringLiteral("Tarvik(TM) 进销存管理系统 在线升级"));
    // A single border: the window keeps the size its layout gives it.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // A public hook, so a caller can replace how the change-log page is opened. Its result
    // matters: false makes Label3Click() tell the user that the address could not be opened.
    OpenAddress = [](const QString& address) { return ShellOpen(address); };

    auto* layout = new QVBoxLayout(this);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto* file = MainMenu1->addMenu(QStringLiteral("文件(&F)"));
    file->menuAction()->setObjectName(QStringLiteral("File1"));
    N1 = file->addAction(QStringLiteral("退出(&X)"));
    N1->setObjectName(QStringLiteral("N1"));
    N1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    layout->setMenuBar(MainMenu1);

    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // What the program does, and below the versions what the last look for a release found;
    // both wrap at the window's width instead of being cut.
    lbIntro = label("lbIntro", QStringLiteral("本程序从升级服务器取得 TarvikQvt 的最新版本，验证其签名后安装，并升级每个账套的数据库。"));
    lbIntro->setWordWrap(true);
    layout->addWidget(lbIntro);
    Label1 = label("Label1", QStringLiteral("软件当前版本："));
    lbCurVersion = label("lbCurVersion", QString());
    Label2 = label("Label2", QStringLiteral("服务器上版本："));
    lbServerVer = label("lbServerVer", QString());
    Label3 = label("Label3", QStringLiteral("查看更新历史"));
    Label3->setCursor(Qt::PointingHandCursor);
    QFont link = Label3->font();
    link.setUnderline(true);
    Label3->setFont(link);
    Label3->setForegroundRole(QPalette::Link);
    // QLabel has no clicked signal, so the window watches the label's events and eventFilter()
    // turns a left click into Label3Click().
    Label3->installEventFilter(this);
    lbServer = label("lbServer", QStringLiteral("选择服务器"));
    cboServer = new TKeyComboBox(this);
    cboServer->setObjectName(QStringLiteral("cboServer"));
    cboServer->setEditable(false);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(lbCurVersion, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(lbServerVer, 1, 1);
    grid->addWidget(Label3, 1, 2, Qt::AlignRight);
    grid->addWidget(lbServer, 2, 0);
    grid->addWidget(cboServer, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    lbReport = label("lbReport", QString());
    lbReport->setWordWrap(true);
    // By default QLabel guesses whether a text is markup. Plain text keeps characters such as < in
    // a report visible as they are.
    lbReport->setTextFormat(Qt::PlainText);
    lbReport->setFrameShape(QFrame::StyledPanel);
    lbReport->setMargin(4);
    layout->addWidget(lbReport);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);

    btnUpdate = new QPushButton(QStringLiteral("开始升级"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    AbortButton = new QPushButton(QStringLiteral("取消"), this);
    AbortButton->setObjectName(QStringLiteral("AbortButton"));
    AbortButton->setEnabled(false);
    // Off until a checked release is published.
    btnUpdate->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnUpdate);
    buttons->addWidget(AbortButton);
    layout->addLayout(buttons);

    StatusBar2 = new QStatusBar(this);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    StatusBar2->setSizeGripEnabled(false);
    StatusBar2Panel0 = label("StatusBar2Panel0", QString());
    StatusBar2->addWidget(StatusBar2Panel0, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1Panel0 = label("StatusBar1Panel0", QString());
    StatusBar1Panel1 = label("StatusBar1Panel1", QString());
    // The state panel takes the room; the speed keeps what its text needs.
    StatusBar1->addWidget(StatusBar1Panel0, 10);
    StatusBar1->addWidget(StatusBar1Panel1, 3);
    // A long text (an address, a statement, an error) is cut at the window's edge instead of
    // widening it; its whole text is the panel's hint.
    for (QLabel* panel : {StatusBar1Panel0, StatusBar2Panel0})
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(StatusBar2);
    layout->addWidget(StatusBar1);

    connect(N1, &QAction::triggered, this, &TFrmUpdate::N1Click);
    connect(btnUpdate, &QPushButton::clicked, this, &TFrmUpdate::btnUpdateClick);
    connect(AbortButton, &QPushButton::clicked, this, &TFrmUpdate::AbortButtonClick);

    Multilanguage1 = new TMultilanguage(this, QStringLiteral("TFrmUpdate"));
    Multilanguage1->SetShowLanguageMenu(true);
    Multilanguage1->SetActive(true);

    // FormCreate.
    updater_ = std::make_unique<TUpdater>(std::move(params), static_cast<TUpdateView&>(*this));
    // The list is one comma-separated string, and an entry's position is its meaning:
    // cboServerChange() casts the index to TServerChoice. The default text gives the entries 0, 1
    // and 2, so a translation must keep their number and order and have no comma inside a name.
    const QString items = ReadLangString(QStringLiteral("FrmUpdate"), QStringLiteral("cboServer.Items"),
                                         QStringLiteral("自动选择,中国电信服务器,海外服务器"));
    cboServer->addItems(items.split(QLatin1Char(',')));
    cboServer->setCurrentIndex(0);
    ProgressBar1->setValue(0);
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);
    adjustSize();
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    cboServerChange();
    // The activated signal comes only from a choice by the user, not from clear() or
    // setCurrentIndex(), so refilling the box in LanguageChanged() does not start a look of its
    // own.
    connect(cboServer, &QComboBox::activated, this, [this] { cboServerChange(); });
    connect(Multilanguage1, &TMultilanguage::OnLanguageChange, this, [this] { LanguageChanged(); });
}

void TFrmUpdate::LanguageChanged() {
    // While an update runs the choice is locked; the next look speaks the new language.
    if (!cboServer->isEnabled()) return;
    // Read before clear(), which resets the index to -1. If the box was already empty the index is
    // -1 here too, and qMax turns it into entry 0.
    const int index = cboServer->currentIndex();
    const QString items = ReadLangString(QStringLiteral("FrmUpdate"), QStringLiteral("cboServer.Items"),
                                         QStringLiteral("自动选择,中国电信服务器,海外服务器"));
    cboServer->clear();
    cboServer->addItems(items.split(QLatin1Char(',')));
    cboServer->setCurrentIndex(qMax(0, index));
    // The automatic choice orders the servers by the language, and the report is told anew.
    cboServerChange();
}

// Members are destroyed before the QWidget base deletes its children, so updater_ goes first,
// while the widgets its view methods write to still exist.
TFrmUpdate::~TFrmUpdate() = default;

// Looks for a release on the chosen server. The button stays off during the call so that no update
// can start from the previous server's result. The index is held within 0 to 2 before the cast, so
// -1, meaning no selection, becomes 0.
void TFrmUpdate::cboServerChange() {
    btnUpdate->setEnabled(false);
    updater_->ChangeServer(TServerChoice(qBound(0, cboServer->currentIndex(), 2)));
    btnUpdate->setEnabled(updater_->ReleaseAvailable());
}

// Looks again without changing the server, with the button guarded as in cboServerChange().
void TFrmUpdate::CheckVersions() {
    btnUpdate->setEnabled(false);
    updater_->CheckVersions();
    btnUpdate->setEnabled(updater_->ReleaseAvailable());
}

// Passes the call on and leaves the controls alone, so AbortButton is not enabled for such a
// download; only btnUpdateClick() does that.
bool TFrmUpdate::DownloadFile(const QString& url, const QString& localFile, bool followRedirects) {
    return updater_->DownloadFile(url, localFile, followRedirects);
}

// Update() returns only when the procedure has ended. The button and the server box are locked
// first, because ProcessMessages() delivers clicks during the call and a second update or a change
// of server could otherwise start inside the first.
void TFrmUpdate::btnUpdateClick() {
    btnUpdate->setEnabled(false);
    cboServer->setEnabled(false);
    AbortButton->setEnabled(true);
    const TUpdateOutcome outcome = updater_->Update();
    // After a failed or cancelled update the button comes back only if a release is still
    // available, so the user can try again.
    btnUpdate->setEnabled(updater_->ReleaseAvailable());
    cboServer->setEnabled(true);
    AbortButton->setEnabled(false);
    if (outcome == TUpdateOutcome::Succeeded) close();
}

void TFrmUpdate::Label3Click() {
    // The page lies on the server that answered; without one there is none to show.
    const QString address = updater_->HistoryAddress();
    if (address.isEmpty()) {
        Notify(TNoticeKind::Information, GetLangString(QStringLiteral("UpdNoHistory")));
        return;
    }
    // An empty OpenAddress does nothing and gives no message; only a call that returns false does.
    if (OpenAddress && !OpenAddress(address)) {
        QString text = GetLangString(QStringLiteral("CannotOpenAddress"));
        Notify(TNoticeKind::Information, text.replace(QLatin1String("%s"), address));
    }
}

// Only raises the flag. The controls change back in btnUpdateClick(), once Update() has returned.
void TFrmUpdate::AbortButtonClick() { updater_->AbortTransfer = true; }

void TFrmUpdate::N1Click() {
    updater_->AbortTransfer = true;
    close();
}

void TFrmUpdate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown, the texts have their final fonts.
    FitHeight();
}

// Covers every way of closing, the title bar included. During an update this event is handled
// inside Update(), which goes on after the window is hidden, so the flag is what asks it to stop.
void TFrmUpdate::closeEvent(QCloseEvent* event) {
    updater_->AbortTransfer = true;
    event->accept();
}

// Only a left-button release on Label3 is consumed; other events take their normal way.
bool TFrmUpdate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label3Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmUpdate::ShowState(const QString& text) {
    StatusBar1Panel0->setText(text);
    StatusBar1Panel0->setToolTip(text);
}

void TFrmUpdate::ShowSpeed(const QString& text) { StatusBar1Panel1->setText(text); }

void TFrmUpdate::ShowActivity(const QString& text) {
    StatusBar2Panel0->setText(text);
    StatusBar2Panel0->setToolTip(text);
}

void TFrmUpdate::ShowReport(const QString& text) {
    lbReport->setText(text);
    // A hidden label takes no room in the layout, so an empty report leaves no blank frame.
    // FitHeight() must follow, since both the text and the visibility change the height needed.
    lbReport->setVisible(!text.isEmpty());
    FitHeight();
}

void TFrmUpdate::FitHeight() {
    // The report's lines set the window's height; its width stays.
    layout()->activate();
    // The layout was activated first so that this measures the current texts. The wrapping labels
    // make the height depend on the width, and the total includes the margins and the menu bar.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed != height()) resize(width(), needed);
}

void TFrmUpdate::ShowVersions(const QString& installed, const QString& published) {
    lbCurVersion->setText(installed);
    lbServerVer->setText(published);
}

void TFrmUpdate::SetProgressMaximum(int maximum) {
    // No known size: the bar waits at zero instead of running as a busy indicator.
    ProgressBar1->setMaximum(qMax(1, maximum));
}

// QProgressBar ignores a value above its maximum, so the position is capped: 120 with a maximum of
// 100 shows a full bar instead of leaving the old value.
void TFrmUpdate::SetProgress(int position) { ProgressBar1->setValue(qMin(position, ProgressBar1->maximum())); }

// Delivers user input as well as repaints, so AbortButtonClick(), N1Click() and closeEvent() can
// run within this call.
void TFrmUpdate::ProcessMessages() { QCoreApplication::processEvents(); }

// Any answer other than Retry counts as no.
bool TFrmUpdate::AskRetry(const QString& text) {
    return tarvik::ui::MessageBox(this, text, tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Information,
                                  QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry) == QMessageBox::Retry;
}

void TFrmUpdate::Notify(TNoticeKind kind, const QString& text) {
    if (kind == TNoticeKind::Error)
        tarvik::ui::MessageBox(this, text, tarvik::ui::TMsgCaption::Error, tarvik::ui::TMsgIcon::Error);
    else
        tarvik::ui::MessageBox(this, text, tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Information);
}
