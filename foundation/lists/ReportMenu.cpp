/*
 * Builds a form's template menu, remembers the chosen item and turns the checked item back into a
 * file name. The form's section links these steps: it selects the template folder and is the key
 * in report.ini, while an item's caption serves as both the stored value and the base name of an
 * alternative's file. The last item opens the template manager, after which the menu is rebuilt
 * because the templates may have changed.
 */
#include "foundation/lists/ReportMenu.h"

#include "foundation/lists/ReportFolder.h"
#include "foundation/lists/TFrmRepSetup.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataForm.h"

#include <QActionGroup>
#include <QMenu>

namespace {
const QString kStd = QStringLiteral("StdReport");
const QString kCustom = QStringLiteral("CustmizeReport");
const QString kDivider = QStringLiteral("devider");
const QString kSetup = QStringLiteral("SetReport");
} // namespace

// A class TOrderList gives the section "OrderList". The name comes from Qt's meta-object, so a
// class without Q_OBJECT reports its base class and would share that one's templates.
QString ReportSectionOf(const QWidget& AForm) { return QString::fromLatin1(AForm.metaObject()->className()).mid(1); }

void BuildReportMenu(QMenu& AMenu, QWidget& AForm, const TReportPrintRoutine& APrint) {
    EnsureReportLanguageDir();
    AMenu.clear();
    auto* group = new QActionGroup(&AMenu);
    QMenu* menu = &AMenu;
    QWidget* form = &AForm;
    const auto add = [&](const QString& name, const QString& caption) {
        QAction* a = AMenu.addAction(caption);
        a->setObjectName(name);
        if (name == kDivider) {
            // The divider leaves before the connection is made and joins no group, so it cannot be
            // checked or chosen.
            a->setSeparator(true);
            return a;
        }
        if (name != kSetup) {
            a->setCheckable(true);
            group->addAction(a);
        }
        // The print routine is captured by value because the click comes long after the caller's
        // reference may have ended.
        QObject::connect(a, &QAction::triggered, &AMenu,
                         [menu, form, a, APrint] { ReportMenuItemClick(*menu, *form, *a, APrint); });
        return a;
    };
    add(kStd, GetLangString(QStringLiteral("standartReport")));
    int n = 0;
    for (const QString& name : CustomReportNames(ReportSectionOf(AForm))) add(kCustom + QString::number(n++), name);
    add(kDivider, QStringLiteral("-"));
    add(kSetup, GetLangString(QStringLiteral("SetReport")));
    // The choice is remembered under the window's section, as the template manager keeps it.
    const QString chosen = DefaultReportName(ReportSectionOf(AForm));
    // Captions are compared, not object names, since the caption is what was stored. With no match
    // every item stays unchecked.
    for (QAction* a : AMenu.actions())
        if (a->isCheckable() && a->text() == chosen) {
            a->setChecked(true);
            break;
        }
}

void ShowReportSetup(QMenu& AMenu, QWidget& AForm, int AAction, const TReportPrintRoutine& APrint) {
    // The rebuilt menu drops the item that may have passed APrint: keep a copy.
    const TReportPrintRoutine print = APrint;
    {
        // The inner block destroys the dialog before the menu is rebuilt.
        TFrmRepSetup setup(&AForm);
        setup.FAction = AAction;
        if (auto* list = qobject_cast<TBaseDataForm*>(&AForm))
            setup.OnPrintReport = [list](int AMode, const QString& AFile) { list->PrintReport(AMode, AFile); };
        // A routine passed in replaces the list window's own PrintReport set just above.
        if (print) setup.OnPrintReport = print;
        setup.exec();
    }
    BuildReportMenu(AMenu, AForm, print);
}

void ReportMenuItemClick(QMenu& AMenu, QWidget& AForm, QAction& ASender, const TReportPrintRoutine& APrint) {
    if (ASender.objectName() == kDivider) return;
    if (ASender.objectName() == kSetup) {
        // The rebuild inside this call clears the menu, so ASender must not be used afterwards.
        ShowReportSetup(AMenu, AForm, -1, APrint);
        return;
    }
    ASender.setChecked(true);
    SetDefaultReportName(ReportSectionOf(AForm), ASender.text());
}

QString ReportMenuTemplateFile(const QMenu& AMenu, const QWidget& AForm) {
    const QString section = ReportSectionOf(AForm);
    bool custom = false;
    for (const QAction* a : AMenu.actions()) custom = custom || a->objectName().startsWith(kCustom);
    // Without alternatives the check marks do not matter, so a form with only the standard
    // template needs no choice.
    if (!custom) return StdReportFileName(section);
    for (const QAction* a : AMenu.actions()) {
        if (!a->isChecked()) continue;
        if (a->objectName() == kStd) return StdReportFileName(section);
        return ReportFilesDir(section) + a->text() + QStringLiteral(".fr3");
    }
    return {};
}

void BuildListReportMenu(TBaseDataForm& AForm) {
    if (AForm.PopupMenuReport) BuildReportMenu(*AForm.PopupMenuReport, AForm);
}
