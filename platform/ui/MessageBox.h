#pragma once
// Message boxes with the system's captions. The captions are texts of the system's language
// files ("MTInformation", "MTError", "MTWarn"); this layer knows no languages, so the system
// sets a caption lookup once (or a caller passes the caption text itself).

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace tarvik::ui {

enum class TMsgCaption { Information, Error, Warning };
enum class TMsgIcon { None, Information, Warning, Error, Question };

using TCaptionLookup = std::function<QString(const QString& key)>;

// The key of a caption in the language files.
QString CaptionKey(TMsgCaption caption);
// Set once by the system; an empty lookup returns to the keys themselves.
void SetCaptionLookup(TCaptionLookup lookup);
// The caption's text through the lookup; the key when there is no lookup or it finds nothing.
QString CaptionText(TMsgCaption caption);

// A modal message box owned by the parent (the active window when none); returns the button
// the operator chose. Its object name is "MessageBox".
QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgIcon icon,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, TMsgCaption caption, TMsgIcon icon,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace tarvik::ui
