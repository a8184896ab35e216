/*
 * Puts the texts of the current language on a form's widgets and can offer a menu to change that
 * language. UpdateLanguage is the centre: it renews the key-bound strings, lets frames read their
 * own texts again, then walks LangTargets and looks up each widget's keys through FormTexts.
 * SetActive(true) prepares the menu and the template first and then calls it. A click in the menu
 * stores the choice, reloads the strings and runs it again. Widgets marked for it also get this
 * object as event filter, which shows their tooltip in the status bar on focus.
 */
#include "foundation/forms/Multilanguage.h"

#include "foundation/language/LanguageNames.h"

#include "foundation/forms/LanguageLocale.h"

#include "foundation/forms/LangComponentWalk.h"
#include "foundation/forms/LangControls.h"
#include "foundation/language/Language.h"
#include "foundation/language/LanguageFiles.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

#include <QActionGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QWidget>

namespace {

// The keys of one form: custom section, language section, then the language file's strings.
class FormTexts {
public:
    // The shared pointers keep both parsed files alive for as long as this object is in use, even
    // if the language is reloaded meanwhile.
    FormTexts(const QString& section)
        : custom(ParsedLanguageFile(GetCustomLanguageFileName())),
          lang(ParsedLanguageFile(GetLanguageFileName())), section(section) {}
    // Asks the language file alone: a section present only in the custom file does not make
    // UpdateLanguage go on.
    bool HasSection() const { return lang->SectionExists(section); }
    // An empty value counts as missing and falls through to the next source. With an empty custom
    // entry and "Save" in the language file the result is "Save", so a custom entry cannot blank a
    // text. The last source is asked for the full key, such as "BtnOk.Caption", without the
    // section.
    QString Lookup(const QString& key) const {
        QString text = custom->ReadString(section, key, {});
        if (text.isEmpty()) text = lang->ReadString(section, key, {});
        if (text.isEmpty()) text = GetLangFileString(key);
        return text;
    }
    // For the window's title and hint and for menu captions, which take neither custom texts nor
    // the common strings.
    QString LanguageOnly(const QString& key) const { return lang->ReadString(section, key, {}); }

private:
    const std::shared_ptr<const TMemIniFile> custom;
    const std::shared_ptr<const TMemIniFile> lang;
    const QString section;
};

// For "app::TFrmMain" the last colon is at index 4, so "TFrmMain" remains and the result is
// "FrmMain". Without a colon lastIndexOf gives -1 and the whole name is kept.
QString ClassSection(const QWidget* form, const QString& formClassName) {
    QString name = formClassName.isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : formClassName;
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);  // namespaces are not part of it
    return name.mid(1);
}

// Reads the keys that TemplateWriter::MenuItems writes. A blank caption leaves the item's text
// alone, and an unnamed item still has its submenu visited.
void ApplyMenu(const QList<QAction*>& actions, const FormTexts& texts) {
    for (QAction* item : actions) {
        if (!item->objectName().isEmpty()) {
            const QString caption = texts.LanguageOnly(item->objectName() + QStringLiteral(".Caption"));
            if (!caption.trimmed().isEmpty()) item->setText(caption);
        }
        if (item->menu()) ApplyMenu(item->menu()->actions(), texts);
    }
}

} // namespace

// The section is fixed here once. In a form's constructor metaObject() answers for the class being
// constructed, so a component created in a base class's constructor needs formClassName to get the
// derived form's section.
TMultilanguage::TMultilanguage(QWidget* form, const QString& formClassName)
    : QObject(form), FForm(form), FSection(ClassSection(form, formClassName)) {
    setObjectName(QStringLiteral("Multilanguage1"));
}

// The menu comes first so that its own action is already on the bar when the texts are applied.
// Passing false only clears the flag: the texts, the menu and the event filters stay. Passing true
// again applies the texts once more.
void TMultilanguage::SetActive(bool value) {
    FActive = value;
    if (!value) return;
    if (FShowLanguageMenu) BuildLanguageMenu();
    if (FAutoGenIniFile) GenIniFile();
    UpdateLanguage();
}

void TMultilanguage::UpdateLanguage() {
    // Stands before the file check, so strings set by SetLangString are renewed even when the
    // language file does not exist.
    RenewLangStrings(FForm);
    if (!QFileInfo::exists(GetLanguageFileName())) return;
    // A frame with a section of its own reads its texts again, before the form's section,
    // which may give its widgets others.
    for (QWidget* w : FForm->findChildren<QWidget*>())
        if (w->metaObject()->indexOfMethod("RestLanguage()") >= 0) QMetaObject::invokeMethod(w, "RestLanguage");
    const FormTexts texts(FSection);
    // Without a section the form keeps its present texts, and OnLanguageChange is not emitted.
    if (!texts.HasSection()) return;

    const QString caption = texts.LanguageOnly(QStringLiteral("Caption"));
    if (!caption.trimmed().isEmpty()) FForm->setWindowTitle(caption);
    // Set without a blank check, unlike the title: an empty entry removes the window's tooltip.
    FForm->setToolTip(texts.LanguageOnly(QStringLiteral("Hint")));

    for (const TLangTarget& target : LangTargets(FForm)) {
        QObject* o = target.object;
        const QString key = target.keyPrefix;
        const auto text = [&](const char* suffix) { return texts.Lookup(key + QLatin1String(suffix)); };
        // Captions are guarded so that a missing or blank translation leaves the control readable.
        // Hints below are set as looked up, so an empty result clears the hint.
        const auto captionWhenNotBlank = [&](const char* suffix, auto setter) {
            const QString t = text(suffix);
            if (!t.trimmed().isEmpty()) setter(o, t);
        };
        switch (target.kind) {
        case TLangClass::Menu:
            if (auto* bar = qobject_cast<QMenuBar*>(o)) ApplyMenu(bar->actions(), texts);
            else if (auto* menu = qobject_cast<QMenu*>(o)) ApplyMenu(menu->actions(), texts);
            break;
        case TLangClass::Edit:
            SetLangHint(o, text(".Hint"));
            break;
        case TLangClass::ComboBox:
            SetLangHint(o, text(".Hint"));
            // Inside a frame the combo box keeps the items it has.
            if (!target.inFrame) {
                const QString items = text(".Items.CommaText");
                if (!items.trimmed().isEmpty()) SetLangItems(o, FromCommaText(items));
            }
            break;
        case TLangClass::LabeledEdit:
            captionWhenNotBlank(".EditLabel.Caption", SetLangEditLabelCaption);
            SetLangEditLabelHint(o, text(".EditLabel.Hint"));
            break;
        case TLangClass::CheckBox:
            // A check box shows exactly the file's text, even none (its built-in text is the
            // developer's, not the operator's).
            if (target.inFrame) captionWhenNotBlank(".Caption", SetLangCaption);
            else SetLangCaption(o, text(".Caption"));
            SetLangHint(o, text(".Hint"));
            break;
        case TLangClass::RadioGroup: {
            // The items are emptied before the lookup, so the group's choices come from the
            // language files alone; a blank items key leaves none.
            SetLangItems(o, {});
            captionWhenNotBlank(".Caption", SetLangCaption);
            SetLangHint(o, text(".Hint"));
            const QString items = text(".Items.CommaText");
            if (!items.trimmed().isEmpty()) SetLangItems(o, FromCommaText(items));
            break;
        }
        case TLangClass::Label:
        case TLangClass::Panel:
        case TLangClass::Button:
        case TLangClass::RadioButton:
        case TLangClass::GroupBox:
        case TLangClass::Action:
            captionWhenNotBlank(".Caption", SetLangCaption);
            SetLangHint(o, text(".Hint"));
            break;
        case TLangClass::PageControl:
            if (auto* pages = qobject_cast<QTabWidget*>(o))
                for (int i = 0; i < pages->count(); ++i) {
                    // The key starts with the page widget's name, as GenIniFile writes it, and not
                    // with target.keyPrefix.
                    const QString page = pages->widget(i)->objectName();
                    const QString t = texts.Lookup(page + QStringLiteral(".Caption"));
                    if (!t.trimmed().isEmpty()) pages->setTabText(i, t);
                    pages->setTabToolTip(i, texts.Lookup(page + QStringLiteral(".Hint")));
                }
            break;
        case TLangClass::DataGrid:
        case TLangClass::ListView: {
            // The suffix closes the bracket opened in the key below: column 2 is
            // "Grid1.Columns[2].Title.Caption" on a grid but "List1.Columns[2].Caption" on a list
            // view.
            const char* suffix = target.kind == TLangClass::DataGrid ? "].Title.Caption" : "].Caption";
            for (int i = 0; i < LangColumns(o).size(); ++i) {
                const QString t = texts.Lookup(key + QStringLiteral(".Columns[%1").arg(i) + QLatin1String(suffix));
                if (!t.trimmed().isEmpty()) SetLangColumn(o, i, t);
            }
            break;
        }
        case TLangClass::TabControl: {
            const QString tabs = text(".Tabs");
            if (!tabs.trimmed().isEmpty()) SetLangItems(o, FromCommaText(tabs));
            break;
        }
        case TLangClass::StaticText:
        case TLangClass::Frame:
        case TLangClass::None:
            break;
        }
        // UpdateLanguage runs many times on one form, so the widget is marked once hooked. The
        // mark sits on the widget, so one reached by two components is served by the first.
        if (target.hookHint) {
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->property("langHintHooked").toBool()) {
                w->setProperty("langHintHooked", true);
                w->installEventFilter(this);
            }
        }
    }
    emit OnLanguageChange(this);
}

// Only looks at the event and passes the base class's answer on, so the widget still receives its
// focus.
bool TMultilanguage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* w = qobject_cast<QWidget*>(watched)) ShowControlHint(w);
    return QObject::eventFilter(watched, event);
}

// An empty tooltip is shown too, which clears the message of the control that had the focus
// before.
void TMultilanguage::ShowControlHint(QWidget* control) {
    if (auto* bar = FForm->findChild<QStatusBar*>()) bar->showMessage(control->toolTip());
}

void TMultilanguage::BuildLanguageMenu() {
    const QDir langFolder(QFileInfo(GetLanguageFileName()).absolutePath());
    if (FLanguageMenuCreated || !langFolder.exists()) return;
    auto* bar = FForm->findChild<QMenuBar*>();
    if (!bar) return;
    // Set only once a menu bar was found, so a form that had none yet can get its menu at a later
    // SetActive(true).
    FLanguageMenuCreated = true;
    const QString current = GetLanguageName();

    auto* menu = new QMenu(QStringLiteral("&Language"), bar);
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    // The action needs the name as well, because ApplyMenu takes its keys from actions and not
    // from menus.
    menu->menuAction()->setObjectName(QStringLiteral("LanguageMenu"));
    bar->addMenu(menu);
    // A QActionGroup is exclusive by default, so checking one language unchecks the previous one.
    auto* group = new QActionGroup(menu);
    for (const QString& file : langFolder.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        // Drops the four characters of ".ini": "German.ini" becomes "German". Other ini files in
        // the folder are passed over by the IsKnownLanguage test.
        const QString name = file.left(file.size() - 4);
        if (!IsKnownLanguage(name)) continue;
        QAction* item = menu->addAction(LanguageMenuCaption(name));
        // The name carries the choice: LanguageMenuItemClick stores it as the new default
        // language.
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(name.compare(current, Qt::CaseInsensitive) == 0);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { LanguageMenuItemClick(item); });
    }
}

// The order matters: the choice must be in the file before LoadLanguageStrings runs, and the
// strings must be loaded before the toolkit's translator and this form's texts follow them. Only
// this form is updated here.
void TMultilanguage::LanguageMenuItemClick(QAction* item) {
    item->setChecked(true);
    TMemIniFile pointer(GetExePath() + QStringLiteral("Lang/Lang.ini"));
    pointer.WriteString(QStringLiteral("Default"), QStringLiteral("Language"), item->objectName());
    pointer.UpdateFile();
    LoadLanguageStrings();
    InstallToolkitTranslations();
    UpdateLanguage();
}
