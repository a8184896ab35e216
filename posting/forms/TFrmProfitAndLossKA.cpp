#include "posting/forms/TFrmProfitAndLossKA.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"
#include "posting/PostingText.h"
#include "posting/ProfitLoss.h"

#include <algorithm>

#include <QHeaderView>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tarvik::ui;

TFrmProfitAndLossKA::TFrmProfitAndLossKA(TPostingContext& Context, QWidget* parent)
    : TBaseModalInputForm(parent), ctx(Context) {
    setObjectName(QStringLiteral("FrmProfitAndLossKA"));
    setWindowTitle(QStringLiteral("盈亏记帐"));
    auto* layout = new QVBoxLayout(PanelClient);
    ListView1 = new QTreeWidget(PanelClient);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("步骤"), QStringLiteral("状态"), QStringLiteral("说明")});
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(ListView1);
    ProgressBar1 = new QProgressBar(PanelClient);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    BitBtn1->setText(QStringLiteral("处理(&O)"));
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
}

void TFrmProfitAndLossKA::FormShow() {
    TBaseModalInputForm::FormShow();
    ListView1->clear();
    // Making the stock-in and the stock-out, posting the stock-out and the stock-in, closing.
    for (const char* key : {"plka1", "plka2", "plka4", "plka3", "plka5"}) {
        auto* item = new QTreeWidgetItem(ListView1, {GetLangString(QString::fromLatin1(key)), QString(), QString()});
        item->setCheckState(0, Qt::Unchecked);
    }
    FitColumns();
}

// The step names, their states and details in full: each column as wide as its widest text
// (the state column at least as wide as the state a finished step shows), and the list wide
// enough to show them side by side.
void TFrmProfitAndLossKA::FitColumns() {
    for (int c = 0; c < 2; ++c) ListView1->resizeColumnToContents(c);
    const int state = ListView1->fontMetrics().horizontalAdvance(GetLangString(QStringLiteral("Finished"))) +
                      2 * ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) + 8;
    if (ListView1->columnWidth(1) < state) ListView1->setColumnWidth(1, state);
    // The detail is the last column, which takes the room that is left.
    const int detail = std::max(static_cast<QAbstractItemView*>(ListView1)->sizeHintForColumn(2),
                                ListView1->header()->sectionSizeHint(2));
    const int width = 2 * ListView1->frameWidth() + ListView1->columnWidth(0) + ListView1->columnWidth(1) + detail +
                      ListView1->verticalScrollBar()->sizeHint().width();
    // The window grows by what the list lacks when its shape left it narrower (measured
    // first: a widget given a larger minimum takes it at once).
    const int lacking = width - ListView1->width();
    ListView1->setMinimumWidth(std::max(ListView1->minimumWidth(), width));
    if (lacking > 0) resize(this->width() + lacking, height());
}

void TFrmProfitAndLossKA::BitBtn1Click() {
    const QDateTime B = BusinessDateTime;
    if (MessageBox(this, FormatLang(QStringLiteral("AskKA"), {QLocale().toString(B, QLocale::ShortFormat), B.toString(QStringLiteral("yyyy/MM"))}),
                   TMsgCaption::Warning, TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (SavePendingStockTake) SavePendingStockTake();
    ProgressBar1->setValue(0);
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        auto* item = ListView1->topLevelItem(i);
        item->setCheckState(0, Qt::Unchecked);
        item->setText(1, QString());
        item->setText(2, QString());
    }
    posting::TProfitLossSteps steps;
    steps.Finished = [this](int itemNo, const QString& detail, int progress) {
        if (auto* item = ListView1->topLevelItem(itemNo - 1)) {
            item->setCheckState(0, Qt::Checked);
            item->setText(1, GetLangString(QStringLiteral("Finished")));
            item->setText(2, detail);
            FitColumns();
        }
        ProgressBar1->setValue(progress);
    };
    QString message, profit, loss;
    if (!posting::PostProfitAndLoss(ctx, message, profit, loss, steps)) {
        MessageBox(this, message, TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    BitBtn1->setEnabled(false);
    BitBtn2->setText(GetLangString(QStringLiteral("Finished")));
}
