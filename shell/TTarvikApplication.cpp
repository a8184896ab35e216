/*
 * Wraps Qt's event delivery in a try block, the one place every event passes on its way to a
 * handler. notify sorts what it catches into std::exception or anything else, and the two handlers
 * turn it into a log line and, unless the translated text is empty, a message box.
 */
#include "shell/TTarvikApplication.h"

#include "datamodule/DM.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// The exception's class as the programmer wrote it ("tarvik::mysql::EMyError").
QString ClassNameOf(const std::exception& E) {
    // typeid on a reference to a polymorphic class gives the thrown class, not std::exception. The
    // demangled name is allocated with malloc, hence std::free; if demangling fails, the raw name
    // is used.
    const char* mangled = typeid(E).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           &std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
}

void ShowError(const QString& AText) {
    // Logged first, so the text is on record whatever happens while the box is up.
    WriteLog(AText);
    tarvik::ui::MessageBox(QApplication::activeWindow(), AText, tarvik::ui::TMsgCaption::Information,
                           tarvik::ui::TMsgIcon::Error);
}

} // namespace

TTarvikApplication::TTarvikApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TTarvikApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        HandleUnknownException();
    }
    // Reached only after an exception: the event is reported as not handled.
    return false;
}

void TTarvikApplication::HandleException(const std::exception& E) {
    // Before the data module exists (account-set chooser) the message stands as it is.
    const QString text = DM ? DM->ShowDbError(E) : QString::fromUtf8(E.what());
    if (text.isEmpty()) {
        WriteLog(QStringLiteral("ClassName:") + ClassNameOf(E) + QStringLiteral(" Exception:") +
                 QString::fromUtf8(E.what()));
        return;
    }
    ShowError(text);
}

void TTarvikApplication::HandleUnknownException() { ShowError(GetLangString("unknownexception")); }
