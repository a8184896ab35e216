// The idle handler of the main window: what the message panel of the status bar shows while
// the operator works in a child window.

#include "shell/TFrmMain.h"

#include "foundation/common/LangFormat.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataForm.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

// Watches the whole application for the mouse entering a control that carries a hint.
class THintWatcher : public QObject {
public:
    explicit THintWatcher(TFrmMain* main) : QObject(main), FMain(main) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter && watched->isWidgetType())
            if (const QString hint = static_cast<QWidget*>(watched)->toolTip(); !hint.isEmpty())
                FMain->ApplicationEventsHint(hint);
        return false;
    }

private:
    TFrmMain* FMain;
};

} // namespace

void TFrmMain::InstallHintHandler() { new THintWatcher(this); }

void TFrmMain::ApplicationEventsIdle() {
    // Written only when the idle text changes, so a hint shown meanwhile is not wiped at once.
    const QString text = IdleStatusText();
    if (text == FLastIdleText) return;
    FLastIdleText = text;
    SetStatusMessage(text);
}

void TFrmMain::ApplicationEventsHint(const QString& AHint) { SetStatusMessage(AHint); }

QString TFrmMain::IdleStatusText() const {
    QWidget* child = ChildOfTab(TabCtrlWindows->currentIndex());
    // The list and editor bases live with their subsystems; they are known here by class.
    if (child && child->inherits("TBaseDataInputForm")) {
        const auto* list = qobject_cast<const TBaseDataForm*>(child);
        if (const tarvik::data::TDataSet* shown = list ? list->DataSource1() : nullptr)
            // Position and count of the rows the grid shows, so that both name one data set
            // even where a list shows a data set of its own instead of its query.
            return FormatLangText(GetLangString("record"),
                                  {QString::number(shown->RecNo()), QString::number(shown->RecordCount())});
    }
    if (child && child->inherits("TBaseVoucherForm"))
        if (const QWidget* active = child->focusWidget(); active && !active->toolTip().isEmpty())
            return active->toolTip();
    return GetLangString("Welcome");
}
