/*
 * Builds and runs modal message boxes and finds their captions. A fixed caption goes from its key
 * through the lookup to a text, and both overloads end in the same box, so its behaviour is set in
 * one place. The lookup is shared by the whole program, and captions shown before it is set are
 * the bare keys.
 */
#include "platform/ui/MessageBox.h"

#include <QApplication>

namespace tarvik::ui {
namespace {

// Built at the first call, so the lookup can be set even while other static objects are still
// being constructed.
TCaptionLookup& Lookup() {
    static TCaptionLookup lookup;
    return lookup;
}

QMessageBox::Icon BoxIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Information: return QMessageBox::Information;
    case TMsgIcon::Warning: return QMessageBox::Warning;
    case TMsgIcon::Error: return QMessageBox::Critical;
    case TMsgIcon::Question: return QMessageBox::Question;
    case TMsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString CaptionKey(TMsgCaption caption) {
    switch (caption) {
    case TMsgCaption::Error: return QStringLiteral("MTError");
    case TMsgCaption::Warning: return QStringLiteral("MTWarn");
    case TMsgCaption::Information: break;
    }
    return QStringLiteral("MTInformation");
}

void SetCaptionLookup(TCaptionLookup lookup) { Lookup() = std::move(lookup); }

QString CaptionText(TMsgCaption caption) {
    const QString key = CaptionKey(caption);
    // Calling an empty std::function throws, hence the test. The text is not stored, so each box
    // asks the lookup again.
    const QString text = Lookup() ? Lookup()(key) : QString();
    return text.isEmpty() ? key : text;
}

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgIcon icon,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton) {
    QMessageBox box(BoxIcon(icon), caption, text, buttons, parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    // The operator can copy what a message says (an address, an error to pass on).
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With NoButton, Qt picks the default button itself.
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    // exec runs its own event loop, so timers and other events are still handled while the caller
    // waits here.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, TMsgCaption caption, TMsgIcon icon,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton) {
    return MessageBox(parent, text, CaptionText(caption), icon, buttons, defaultButton);
}

} // namespace tarvik::ui
