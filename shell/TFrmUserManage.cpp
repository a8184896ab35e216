/*
 * Lists the sign-in columns of the user table in a read-only grid that fills a dialog. The
 * constructor builds the grid and its popup menu and then runs the same N1Click as the menu entry,
 * so opening and refreshing share one path: query, hand the set to the grid, keep it, set widths
 * and titles. The grid gets only a plain pointer; FUsers owns the data set.
 */
#include "shell/TFrmUserManage.h"

#include "datamodule/DM.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"
#include "shell/DialogFit.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TFrmUserManage::TFrmUserManage(QWidget* parent) : TBaseModalForm(parent) {
    setWindowTitle(QStringLiteral("在线用户管理"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = new TDBGridH(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(DBGrid1);
    for (QPushButton* b : {BitBtn1, BitBtn2, btnHelp}) b->hide();

    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("刷新(&R)"));
    N1->setObjectName(QStringLiteral("N1"));
    DBGrid1->setProperty("PopupMenu", QVariant::fromValue(PopupMenu1));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, PopupMenu1,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(N1, &QAction::triggered, this, &TFrmUserManage::N1Click);

    N1Click();
    FitDialogToLayout(this);
    FormCreate();
    SetGridTitles();
    FitDialogToLayout(this);
}

// The grid is a child widget and dies in the base destructor, after the member FUsers has already
// been freed. Detaching it first keeps it from pointing at a data set that is gone.
TFrmUserManage::~TFrmUserManage() { DBGrid1->SetDataSet(nullptr); }

void TFrmUserManage::N1Click() {
    try {
        auto users = DM->DataFrom(QStringLiteral("select username,login,LoginDateTime,Version from user"));
        // The grid moves to the new set before the next line frees the old one. A query that
        // throws gets past neither step, so the earlier list stays on show.
        DBGrid1->SetDataSet(users.get());
        FUsers = std::move(users);
        DBGrid1->Columns(1)->SetWidth(-1);
        DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        DBGrid1->horizontalHeader()->setStretchLastSection(true);
        SetGridTitles();
    } catch (const std::exception& e) {
        tarvik::ui::MessageBox(this, DM->ShowDbError(e), tarvik::ui::TMsgCaption::Error, tarvik::ui::TMsgIcon::Error);
    }
}

void TFrmUserManage::SetGridTitles() {
    const QString builtIn[] = {QStringLiteral("用户名"), QStringLiteral("login"), QStringLiteral("LoginDateTime"),
                               QStringLiteral("Version")};
    // The double bound allows for a grid with fewer columns and keeps i inside the four built-in
    // captions.
    for (int i = 0; i < DBGrid1->ColumnCount() && i < 4; ++i)
        DBGrid1->Columns(i)->SetTitleCaption(
            ReadLangString(Section(), QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(i), builtIn[i]));
}
