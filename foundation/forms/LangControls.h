#pragma once
// How the language component sees a widget: its kind (which keys apply to it) and its texts.
//
// The kind comes from the dynamic property "langClass" when a control sets one (controls
// without a Qt counterpart: "Panel", "RadioGroup", "LabeledEdit", "StaticText", "Frame",
// "DataGrid", "ListView", ...), otherwise from the Qt class. Texts are read and written
// through the Qt properties "caption", "items", "columnTitles", "editLabelCaption" and
// "editLabelHint" when a control declares them, otherwise through the Qt class's own API.

#include <QString>
#include <QStringList>

class QObject;

enum class TLangClass {
    None, Menu, Label, Edit, ComboBox, StaticText, LabeledEdit, Panel, Button, CheckBox,
    RadioButton, GroupBox, RadioGroup, Action, PageControl, DataGrid, TabControl, ListView, Frame
};

TLangClass LangClassOf(const QObject* object);

QString LangCaption(const QObject* object);
void SetLangCaption(QObject* object, const QString& text);
QString LangHint(const QObject* object);
void SetLangHint(QObject* object, const QString& text);
// The label of a labelled edit.
QString LangEditLabelCaption(const QObject* object);
void SetLangEditLabelCaption(QObject* object, const QString& text);
QString LangEditLabelHint(const QObject* object);
void SetLangEditLabelHint(QObject* object, const QString& text);
// Items of combo boxes and radio groups, tab texts of tab bars.
QStringList LangItems(const QObject* object);
void SetLangItems(QObject* object, const QStringList& items);
// Column titles of data grids and list views.
QStringList LangColumns(const QObject* object);
void SetLangColumn(QObject* object, int column, const QString& text);

// A text of the language strings on a control (its caption, hint or, on an edit or an
// editable combo box, the grey text shown while empty), kept with its key: when the form's
// language changes, the new language's text takes its place before the form's own section
// is applied, so a text the section gives the control still wins.
enum class TLangRole { Caption, Hint, Placeholder };
void SetLangString(QObject* object, const QString& key, TLangRole role = TLangRole::Caption);
// Puts the current language's text on every control under `root` (itself included) that
// took one by SetLangString.
void RenewLangStrings(QObject* root);

// Comma text as the language files hold lists: items separated by commas, an item with a
// blank, comma or quote written in double quotes (quotes doubled).
QStringList FromCommaText(const QString& text);
QString ToCommaText(const QStringList& items);
