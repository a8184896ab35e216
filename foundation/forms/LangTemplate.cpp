// The translation template: every opened form leaves the keys of its texts in the language
// file, with the built-in texts as values, ready to be translated.

#include "foundation/forms/LangComponentWalk.h"
#include "foundation/forms/Multilanguage.h"
#include "foundation/language/Language.h"
#include "platform/ini/TMemIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QWidget>

namespace {

// Writes a key only when the form's section lacks it: translations stay as they are.
class TemplateWriter {
public:
    // The writer holds the file by reference and its own copy of the section name, so it must not
    // outlive the TMemIniFile it was given.
    TemplateWriter(TMemIniFile& file, const QString& section) : file(file), section(section) {}
    void Write(const QString& key, const QString& value) {
        if (!file.ValueExists(section, key)) file.WriteString(section, key, value);
    }
    void CaptionAndHint(const QString& prefix, const QString& caption, const QString& hint) {
        Write(prefix + QStringLiteral(".Caption"), caption);
        Write(prefix + QStringLiteral(".Hint"), hint);
    }
    // The key is the action's own name with no menu path, so two actions of the same name share
    // one key. A separator or unnamed item writes nothing itself, but its submenu is still walked.
    void MenuItems(const QList<QAction*>& items) {
        for (QAction* item : items) {
            if (!item->objectName().isEmpty() && !item->isSeparator())
                CaptionAndHint(item->objectName(), item->text(), LangHint(item));
            if (item->menu()) MenuItems(item->menu()->actions());
        }
    }
    // The bracket opened here is closed by the suffix: prefix "Grid1", column 0 and
    // "].Title.Caption" give "Grid1.Columns[0].Title.Caption". UpdateLanguage builds the same key
    // when reading, so both must change together.
    void Columns(const QString& prefix, const QStringList& titles, const char* suffix) {
        for (int i = 0; i < titles.size(); ++i)
            Write(prefix + QStringLiteral(".Columns[%1").arg(i) + QLatin1String(suffix), titles[i]);
    }

private:
    TMemIniFile& file;
    const QString section;
};

bool TemplateWanted() { return qEnvironmentVariable("TARVIK_LANG_TEMPLATE") == QLatin1String("1"); }

} // namespace

// Creates the language file if it is absent, then walks the same LangTargets list as
// UpdateLanguage and writes the current texts under the form's section. In SetActive it runs
// before UpdateLanguage, because the values should be the built-in texts and not translated ones.
void TMultilanguage::GenIniFile() {
    if (!TemplateWanted()) return;
    const QString fileName = GetLanguageFileName();
    if (!QFileInfo::exists(fileName)) {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        // The QFile is local to this block, so it is flushed and closed before TMemIniFile opens
        // the same path below.
        QFile created(fileName);
        if (!created.open(QIODevice::WriteOnly)) return;
        created.write("\xEF\xBB\xBF[strings]\r\n");
    }
    if (!QFileInfo(fileName).isWritable()) return;

    TMemIniFile file(fileName);
    TemplateWriter w(file, FSection);
    w.Write(QStringLiteral("caption"), FForm->windowTitle());
    w.Write(QStringLiteral("Hint"), FForm->toolTip());
    for (const TLangTarget& t : LangTargets(FForm)) {
        QObject* o = t.object;
        const QString& p = t.keyPrefix;
        switch (t.kind) {
        case TLangClass::Menu:
            if (auto* bar = qobject_cast<QMenuBar*>(o)) w.MenuItems(bar->actions());
            else if (auto* menu = qobject_cast<QMenu*>(o)) w.MenuItems(menu->actions());
            break;
        // Only the hint is written. The items of a combo box stay out of the template, though
        // UpdateLanguage applies an ".Items.CommaText" key outside frames.
        case TLangClass::Edit:
        case TLangClass::ComboBox:
            w.Write(p + QStringLiteral(".Hint"), LangHint(o));
            break;
        case TLangClass::LabeledEdit:
            w.Write(p + QStringLiteral(".EditLabel.Caption"), LangEditLabelCaption(o));
            w.Write(p + QStringLiteral(".EditLabel.Hint"), LangEditLabelHint(o));
            break;
        case TLangClass::RadioGroup:
            w.CaptionAndHint(p, LangCaption(o), LangHint(o));
            // The items go into one key as comma text, so an item with a comma inside survives the
            // round trip through FromCommaText.
            if (!t.inFrame) w.Write(p + QStringLiteral(".Items.CommaText"), ToCommaText(LangItems(o)));
            break;
        case TLangClass::Label:
        case TLangClass::StaticText:
        case TLangClass::Panel:
        case TLangClass::Button:
        case TLangClass::CheckBox:
        case TLangClass::RadioButton:
        case TLangClass::GroupBox:
        case TLangClass::Action:
            w.CaptionAndHint(p, LangCaption(o), LangHint(o));
            break;
        case TLangClass::PageControl:
            // Pages are keyed by the name of the page widget, not of the tab widget, so the
            // target's key prefix is unused here.
            if (auto* pages = qobject_cast<QTabWidget*>(o))
                for (int i = 0; i < pages->count(); ++i)
                    w.CaptionAndHint(pages->widget(i)->objectName(), pages->tabText(i), pages->tabToolTip(i));
            break;
        case TLangClass::DataGrid:
            w.Columns(p, LangColumns(o), "].Title.Caption");
            break;
        case TLangClass::ListView:
            w.Columns(p, LangColumns(o), "].Caption");
            break;
        case TLangClass::TabControl:
            w.Write(p + QStringLiteral(".Tabs"), ToCommaText(LangItems(o)));
            break;
        case TLangClass::Frame:
        case TLangClass::None:
            break;
        }
    }
    // Has to follow the whole walk, so that the keys added above are written out together.
    file.UpdateFile();
}
