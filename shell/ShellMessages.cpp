/*
 * Shows the data module's messages and yes/no questions as message boxes without a parent window,
 * translating its icon type into the platform's.
 */
#include "shell/ShellMessages.h"

#include "platform/ui/MessageBox.h"

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

TMsgIcon BoxIcon(TDMMsgIcon Icon) {
    switch (Icon) {
    case TDMMsgIcon::Warning: return TMsgIcon::Warning;
    case TDMMsgIcon::Error: return TMsgIcon::Error;
    case TDMMsgIcon::Information: break;
    }
    // Information also serves as the fallback for a value outside the listed cases.
    return TMsgIcon::Information;
}

} // namespace

void TShellDMUi::ShowMessage(const QString& Caption, const QString& Text, TDMMsgIcon Icon) {
    MessageBox(nullptr, Text, Caption, BoxIcon(Icon));
}

bool TShellDMUi::AskYesNo(const QString& Caption, const QString& Text, bool DefaultYes) {
    // DefaultYes only picks the default button; any result other than Yes counts as no.
    return MessageBox(nullptr, Text, Caption, TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No,
                      DefaultYes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}
