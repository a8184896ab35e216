/*
 * Builds the calculator window and evaluates the typed expression when "=" is pressed or Return is
 * hit in the input line. The result, or the error the evaluation reports, comes back through
 * btnEqualClick, which also fills the clipboard if the box is ticked. Constructor and destructor
 * keep the global frmExp in step with the window's life.
 */
#include "shell/TfrmExp.h"

#include "shell/ExpressionEval.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

TfrmExp* frmExp = nullptr;

TfrmExp::TfrmExp(QWidget* parent) : TBaseForm(parent) {
    setWindowTitle(QStringLiteral("表达式计算器"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("请输入表达式，如：1+2*(4-3)+6/5支持的操作符有+-*/^()"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    edtExp = new QLineEdit(this);
    edtExp->setObjectName(QStringLiteral("edtExp"));
    btnEqual = new QPushButton(QStringLiteral("="), this);
    btnEqual->setObjectName(QStringLiteral("btnEqual"));
    // In a dialog an auto-default button is clicked by Return as well, which would evaluate a
    // second time beside returnPressed.
    btnEqual->setAutoDefault(false);
    edtResult = new QLineEdit(this);
    edtResult->setObjectName(QStringLiteral("edtResult"));
    chkAutoCopy = new QCheckBox(QStringLiteral("自动复制到Windows剪贴板"), this);
    chkAutoCopy->setObjectName(QStringLiteral("chkAutoCopy"));
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(edtExp, 1, 0);
    grid->addWidget(btnEqual, 1, 1);
    grid->addWidget(edtResult, 1, 2);
    grid->addWidget(chkAutoCopy, 2, 0, 1, 3);
    connect(btnEqual, &QPushButton::clicked, this, [this] { btnEqualClick(); });
    connect(edtExp, &QLineEdit::returnPressed, this, [this] { btnEqualClick(); });
    resize(520, 110);
    FormCreate();
    // Set after FormCreate, so the box starts ticked whatever that call did to it.
    chkAutoCopy->setChecked(true);
    // The first window registers itself; a further one leaves frmExp alone, and the destructor
    // clears it only for the registered window.
    if (!frmExp) frmExp = this;
}

TfrmExp::~TfrmExp() {
    if (frmExp == this) frmExp = nullptr;
}

void TfrmExp::btnEqualClick() {
    if (edtExp->text().trimmed().isEmpty()) return;
    QString error;
    // The same sign goes to the evaluation and to the result text, so both follow the locale, such
    // as the comma in 1,5.
    const QChar dec = QLocale().decimalPoint().at(0);
    const auto value = EvaluateExpression(edtExp->text(), dec, error);
    // On an error the previous result and the clipboard stay as they were.
    if (!value) {
        MessageBox(nullptr, error, TMsgCaption::Information, TMsgIcon::Error);
        edtExp->setFocus();
        return;
    }
    edtResult->setText(ExpressionResultText(*value, dec));
    edtResult->selectAll();
    edtResult->setFocus();
    if (chkAutoCopy->isChecked()) QApplication::clipboard()->setText(edtResult->text());
}
