/*
 * Builds an editor's actions and the title strip buttons that trigger them, each parented to the
 * object passed in.
 */
#include "documents/framework/VoucherActions.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolButton>

QAction* NewVoucherAction(QObject* AParent, const char* AName, const QString& ACaption, const QString& AHint) {
    auto* a = new QAction(ACaption, AParent);
    a->setObjectName(QLatin1String(AName));
    const QString hint = AHint.isEmpty() ? ACaption : AHint;
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}

QToolButton* NewTitleButton(QWidget* APanelHelp, const char* AName, QAction* AAction) {
    auto* b = new QToolButton(APanelHelp);
    b->setObjectName(QLatin1String(AName));
    b->setDefaultAction(AAction);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    // Index 0 puts a later button before the earlier ones, so the strip shows them in reverse
    // order of creation.
    if (auto* strip = qobject_cast<QBoxLayout*>(APanelHelp->layout())) strip->insertWidget(0, b);
    return b;
}
