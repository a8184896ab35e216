/*
 * Builds the about box in two stages: the constructor lays out labels, links and the single
 * visible button, and FormShow fills in title and version when the box is shown. The links take
 * their addresses from SupportAddress, so a translated home page appears here too.
 */
#include "shell/TFrmAbout.h"

#include "foundation/language/Language.h"
#include "platform/os/DesktopOpen.h"
#include "platform/os/FileVersion.h"
#include "shell/SupportAddresses.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAbout::TFrmAbout(QWidget* parent) : TBaseModalForm(parent) {
    setWindowTitle(QStringLiteral("关于本系统"));
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont big = lbTitle->font();
    // Relative to the form's own font: 9 points become 13.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lbTitle->setFont(big);
    lbVer = new QLabel(this);
    lbVer->setObjectName(QStringLiteral("lbVer"));
    auto* maker = new QLabel(QStringLiteral("Tarvik 软件工作室"), this);
    maker->setObjectName(QStringLiteral("lbMaker"));
    for (QWidget* w : {static_cast<QWidget*>(lbTitle), static_cast<QWidget*>(lbVer), static_cast<QWidget*>(maker)})
        layout->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    // The base form brings these two buttons along; a box that only informs needs just the one to
    // close it.
    BitBtn2->hide();
    btnHelp->hide();
    layout->addLayout(buttons);
    resize(360, 200);
    FormCreate();
    // The two addresses are links, made after the form's own labels (which the operator may
    // rename with a click) and opened through the desktop.
    const QString web = SupportAddress(TSupportKind::HomePage);
    const QString mail = SupportAddress(TSupportKind::Mail);
    lbWeb = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(web), this);
    lbWeb->setObjectName(QStringLiteral("lbWeb"));
    // The link keeps the full address so that the desktop opens a mail program; the visible text
    // drops the first seven characters, "mailto:".
    lbMail = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(mail, mail.mid(7)), this);
    lbMail->setObjectName(QStringLiteral("lbMail"));
    for (QLabel* link : {lbWeb, lbMail}) {
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QLabel::linkActivated, this, [](const QString& target) { ShellOpen(target); });
        // Position 3 is the button row, after title, version and maker. Both links go in at 3, so
        // the second pushes the first down: mail, then web, then the buttons.
        layout->insertWidget(3, link);
    }
}

void TFrmAbout::FormShow() {
    TBaseModalForm::FormShow();
    lbTitle->setText(ReadLangString("FrmMain", "caption", QString()));
    lbVer->setText(GetFileVersion(QApplication::applicationFilePath()));
}
