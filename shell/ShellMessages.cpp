#include "shell/ShellMessages.h"

#include "foundation/language/Language.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolTip>

namespace {

QMessageBox::Icon BoxIcon(TDMMsgIcon Icon) {
    switch (Icon) {
    case TDMMsgIcon::Warning: return QMessageBox::Warning;
    case TDMMsgIcon::Error: return QMessageBox::Critical;
    case TDMMsgIcon::Information: break;
    }
    return QMessageBox::Information;
}

// A caption may be a key or already a text (the data module passes texts).
QString CaptionText(const QString& CaptionKey) {
    const QString text = GetLangString(CaptionKey);
    return text.isEmpty() ? CaptionKey : text;
}

void ShowBox(const QString& Caption, const QString& Text, TDMMsgIcon Icon) {
    QMessageBox box(BoxIcon(Icon), Caption, Text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

bool AskBox(const QString& Caption, const QString& Text, bool DefaultYes) {
    QMessageBox box(QMessageBox::Question, Caption, Text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setDefaultButton(DefaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void ShowMsg(const QString& CaptionKey, const QString& Text, TDMMsgIcon Icon) {
    ShowBox(CaptionText(CaptionKey), Text, Icon);
}

bool AskYesNo(const QString& CaptionKey, const QString& Text, bool DefaultYes) {
    return AskBox(CaptionText(CaptionKey), Text, DefaultYes);
}

void BalloonOnEdit(QWidget* AEdit, const QString& TitleKey, const QString& Text, TDMMsgIcon) {
    AEdit->setProperty("balloonText", Text);
    const QString tip = CaptionText(TitleKey) + QStringLiteral("\n") + Text;
    QToolTip::showText(AEdit->mapToGlobal(QPoint(AEdit->width() / 2, AEdit->height())), tip, AEdit);
}

void TShellDMUi::ShowMessage(const QString& Caption, const QString& Text, TDMMsgIcon Icon) {
    ShowBox(Caption, Text, Icon);
}

bool TShellDMUi::AskYesNo(const QString& Caption, const QString& Text, bool DefaultYes) {
    return AskBox(Caption, Text, DefaultYes);
}
