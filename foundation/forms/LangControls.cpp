/*
 * Reads and writes captions, hints, items and column titles of many widget kinds through one set
 * of functions. LangClassOf sorts an object into a kind, by its langClass property first and by
 * its Qt class otherwise. The caption, item and column functions do not ask for that kind: they
 * prefer a declared property such as caption or items and fall back on casts to Qt classes. The
 * comma text functions turn a list into one line and back. SetLangString leaves the language key
 * on the object, where RenewLangStrings finds it to fetch the text again.
 */
#include "foundation/forms/LangControls.h"

#include "foundation/language/Language.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace {

TLangClass TaggedClass(const QObject* object) {
    static const QHash<QString, TLangClass> tags{
        {"Menu", TLangClass::Menu}, {"Label", TLangClass::Label}, {"Edit", TLangClass::Edit},
        {"Memo", TLangClass::Edit}, {"DBEdit", TLangClass::Edit}, {"DBMemo", TLangClass::Edit},
        {"ComboBox", TLangClass::ComboBox}, {"StaticText", TLangClass::StaticText},
        {"LabeledEdit", TLangClass::LabeledEdit}, {"Panel", TLangClass::Panel},
        {"Button", TLangClass::Button}, {"BitBtn", TLangClass::Button}, {"SpeedButton", TLangClass::Button},
        {"ToolButton", TLangClass::Button}, {"CheckBox", TLangClass::CheckBox},
        {"DBCheckBox", TLangClass::CheckBox}, {"RadioButton", TLangClass::RadioButton},
        {"GroupBox", TLangClass::GroupBox}, {"RadioGroup", TLangClass::RadioGroup},
        {"DBRadioGroup", TLangClass::RadioGroup}, {"Action", TLangClass::Action},
        {"PageControl", TLangClass::PageControl}, {"DataGrid", TLangClass::DataGrid},
        {"DBGrid", TLangClass::DataGrid}, {"TabControl", TLangClass::TabControl},
        {"ListView", TLangClass::ListView}, {"Frame", TLangClass::Frame}};
    // property() also finds a tag that was set at run time, as the TRadioGroup constructor does. A
    // missing and an unknown tag both give None.
    const QVariant tag = object->property("langClass");
    return tag.isValid() ? tags.value(tag.toString(), TLangClass::None) : TLangClass::None;
}

// Sees only properties declared with Q_PROPERTY, not those added to an object at run time.
bool HasProperty(const QObject* object, const char* name) {
    return object->metaObject()->indexOfProperty(name) >= 0;
}

QAbstractItemModel* HeaderModel(const QObject* object) {
    const auto* view = qobject_cast<const QAbstractItemView*>(object);
    return view ? view->model() : nullptr;
}

} // namespace

TLangClass LangClassOf(const QObject* object) {
    // The tag goes before the Qt class: a TRadioGroup is a QGroupBox too and would come out as
    // GroupBox without it.
    if (const TLangClass tagged = TaggedClass(object); tagged != TLangClass::None) return tagged;
    if (qobject_cast<const QMenuBar*>(object) || qobject_cast<const QMenu*>(object)) return TLangClass::Menu;
    if (qobject_cast<const QLabel*>(object)) return TLangClass::Label;
    if (qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTextEdit*>(object) ||
        qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object))
        return TLangClass::Edit;
    if (qobject_cast<const QComboBox*>(object)) return TLangClass::ComboBox;
    if (qobject_cast<const QCheckBox*>(object)) return TLangClass::CheckBox;
    if (qobject_cast<const QRadioButton*>(object)) return TLangClass::RadioButton;
    // Has to follow the check box and the radio button, which are QAbstractButtons as well and
    // would otherwise end here.
    if (qobject_cast<const QAbstractButton*>(object)) return TLangClass::Button;
    if (qobject_cast<const QGroupBox*>(object)) return TLangClass::GroupBox;
    if (qobject_cast<const QAction*>(object)) return TLangClass::Action;
    if (qobject_cast<const QTabWidget*>(object)) return TLangClass::PageControl;
    if (qobject_cast<const QTabBar*>(object)) return TLangClass::TabControl;
    if (qobject_cast<const QTableView*>(object)) return TLangClass::DataGrid;
    if (qobject_cast<const QTreeView*>(object)) return TLangClass::ListView;
    return TLangClass::None;
}

QString LangCaption(const QObject* object) {
    if (HasProperty(object, "caption")) return object->property("caption").toString();
    if (const auto* o = qobject_cast<const QLabel*>(object)) return o->text();
    if (const auto* o = qobject_cast<const QAbstractButton*>(object)) return o->text();
    if (const auto* o = qobject_cast<const QGroupBox*>(object)) return o->title();
    if (const auto* o = qobject_cast<const QAction*>(object)) return o->text();
    // Only a widget that is a window has its title taken as caption; an embedded one gives an
    // empty text.
    if (const auto* o = qobject_cast<const QWidget*>(object); o && o->isWindow()) return o->windowTitle();
    return QString();
}

// Tests in the same order as LangCaption, so a text is written to the place it is read from. An
// object that fits no branch is left alone.
void SetLangCaption(QObject* object, const QString& text) {
    if (HasProperty(object, "caption")) object->setProperty("caption", text);
    else if (auto* o = qobject_cast<QLabel*>(object)) o->setText(text);
    else if (auto* o = qobject_cast<QAbstractButton*>(object)) o->setText(text);
    else if (auto* o = qobject_cast<QGroupBox*>(object)) o->setTitle(text);
    else if (auto* o = qobject_cast<QAction*>(object)) o->setText(text);
    else if (auto* o = qobject_cast<QWidget*>(object); o && o->isWindow()) o->setWindowTitle(text);
}

QString LangHint(const QObject* object) {
    // An action whose tool tip was set to exactly its own text therefore also reads as having no
    // hint.
    if (const auto* a = qobject_cast<const QAction*>(object))
        return a->toolTip() == a->text() ? QString() : a->toolTip();  // Qt shows the text by default
    if (const auto* w = qobject_cast<const QWidget*>(object)) return w->toolTip();
    return QString();
}

void SetLangHint(QObject* object, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(object)) a->setToolTip(text);
    else if (auto* w = qobject_cast<QWidget*>(object)) w->setToolTip(text);
}

// An object without the property gives an empty text. The setters test for a declared property
// first, because setProperty would otherwise add a new one to the object.
QString LangEditLabelCaption(const QObject* object) { return object->property("editLabelCaption").toString(); }
void SetLangEditLabelCaption(QObject* object, const QString& text) {
    if (HasProperty(object, "editLabelCaption")) object->setProperty("editLabelCaption", text);
}
QString LangEditLabelHint(const QObject* object) { return object->property("editLabelHint").toString(); }
void SetLangEditLabelHint(QObject* object, const QString& text) {
    if (HasProperty(object, "editLabelHint")) object->setProperty("editLabelHint", text);
}

QStringList LangItems(const QObject* object) {
    if (HasProperty(object, "items")) return object->property("items").toStringList();
    QStringList items;
    if (const auto* c = qobject_cast<const QComboBox*>(object))
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    if (const auto* t = qobject_cast<const QTabBar*>(object))
        for (int i = 0; i < t->count(); ++i) items << t->tabText(i);
    return items;
}

void SetLangItems(QObject* object, const QStringList& items) {
    if (HasProperty(object, "items")) {
        // What becomes of the choice is up to the property's setter; TRadioGroup, for one, keeps
        // its index.
        object->setProperty("items", items);
    } else if (auto* c = qobject_cast<QComboBox*>(object)) {
        // The operator's choice survives a change of language.
        const int index = c->currentIndex();
        // Clearing and refilling moves the current index. The signals stay blocked to the end of
        // this branch, so no change handler takes these moves for the operator's.
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(items);
        // Index 4 in a list that now has 3 items becomes -1, no choice.
        c->setCurrentIndex(index < c->count() ? index : -1);
    } else if (auto* t = qobject_cast<QTabBar*>(object)) {
        // Tabs are renamed but not added or removed: texts left over are ignored, and tabs beyond
        // the list keep their names.
        for (int i = 0; i < t->count() && i < items.size(); ++i) t->setTabText(i, items[i]);
    }
}

QStringList LangColumns(const QObject* object) {
    if (HasProperty(object, "columnTitles")) return object->property("columnTitles").toStringList();
    QStringList titles;
    if (const QAbstractItemModel* m = HeaderModel(object))
        for (int i = 0; i < m->columnCount(); ++i) titles << m->headerData(i, Qt::Horizontal).toString();
    return titles;
}

void SetLangColumn(QObject* object, int column, const QString& text) {
    if (HasProperty(object, "columnTitles")) {
        QStringList titles = object->property("columnTitles").toStringList();
        // The column must not be negative; one beyond the last title leaves the list as it was.
        if (column < titles.size()) titles[column] = text;
        object->setProperty("columnTitles", titles);
    } else if (QAbstractItemModel* m = HeaderModel(object)) {
        m->setHeaderData(column, Qt::Horizontal, text);
    }
}

// Splits a comma list into its items. The text a b,"c, d", gives four of them: a, b, "c, d" and an
// empty one for the comma at the end.
QStringList FromCommaText(const QString& text) {
    // As the files were always written: outside quotes a blank ends an item as a comma does.
    QStringList items;
    const int n = int(text.size());
    // Control characters such as tabs and line breaks count as blanks too.
    const auto blank = [&](int i) { return i < n && text[i] <= QLatin1Char(' '); };
    int i = 0;
    while (blank(i)) ++i;
    while (i < n) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            // Within quotes, blanks and commas belong to the item. An item whose closing quote is
            // missing runs to the end of the text.
            for (++i; i < n; ++i) {
                if (text[i] != QLatin1Char('"')) { item += text[i]; continue; }
                // Two quotes in a row stand for one quote character in the item, and a single one
                // closes it.
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) { item += QLatin1Char('"'); ++i; continue; }
                ++i;
                break;
            }
        } else {
            while (i < n && text[i] > QLatin1Char(' ') && text[i] != QLatin1Char(',')) item += text[i++];
        }
        // The item may be empty: in a,,b the second comma stands where an item should begin. The
        // step over the comma below still moves the loop on.
        items << item;
        while (blank(i)) ++i;
        if (i < n && text[i] == QLatin1Char(',')) {
            // Only a comma that is the very last character adds an empty item, since the outer
            // loop would end without one.
            if (++i == n) items << QString();
            while (blank(i)) ++i;
        }
    }
    return items;
}

QString ToCommaText(const QStringList& items) {
    QStringList parts;
    for (const QString& item : items) {
        // An empty item needs its quotes: a list of one empty text would otherwise become an empty
        // line, which reads back as no items at all.
        const bool quote = item.isEmpty() || item.contains(QLatin1Char(' ')) || item.contains(QLatin1Char(',')) ||
                           item.contains(QLatin1Char('"'));
        // Quotes inside the item are doubled, so say "hi" becomes "say ""hi""" and FromCommaText
        // gets the same text back.
        parts << (quote ? QLatin1Char('"') + QString(item).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                              QLatin1Char('"')
                        : item);
    }
    return parts.join(QLatin1Char(','));
}

namespace {

// The number of the role is the index here, so the order has to follow TLangRole, and the count
// has to match the loop in RenewLangStrings.
constexpr const char* kLangStringKeys[] = {"langStringCaption", "langStringHint", "langStringPlaceholder"};

void ApplyLangString(QObject* object, TLangRole role, const QString& text) {
    switch (role) {
    case TLangRole::Caption: SetLangCaption(object, text); break;
    case TLangRole::Hint: SetLangHint(object, text); break;
    case TLangRole::Placeholder:
        // A combo box has a line edit only while it is editable; without one the text is dropped.
        if (auto* edit = qobject_cast<QLineEdit*>(object)) edit->setPlaceholderText(text);
        else if (auto* box = qobject_cast<QComboBox*>(object); box && box->lineEdit()) box->lineEdit()->setPlaceholderText(text);
        break;
    }
}

}  // namespace

void SetLangString(QObject* object, const QString& key, TLangRole role) {
    // Each role has its own property, so an object can carry a caption key and a hint key side by
    // side. A second call for the same role replaces the key.
    object->setProperty(kLangStringKeys[int(role)], key);
    ApplyLangString(object, role, GetLangString(key));
}

void RenewLangStrings(QObject* root) {
    QList<QObject*> objects = root->findChildren<QObject*>();
    // findChildren searches the whole tree below root but leaves root itself out.
    objects.prepend(root);
    for (QObject* o : objects)
        for (int role = 0; role < 3; ++role) {
            const QVariant key = o->property(kLangStringKeys[role]);
            // Objects that never got a key through SetLangString keep their text. The others are
            // given the text their key stands for now.
            if (key.isValid()) ApplyLangString(o, TLangRole(role), GetLangString(key.toString()));
        }
}
