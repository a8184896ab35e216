#pragma once
// The language component of a form: replaces the form's built-in texts (captions, hints,
// items, column titles of its named widgets) with those of the language files, while the form
// is created and again whenever the language changes. A form's section in the language files
// is its class name without the first character (TFrmMain -> FrmMain); a widget's keys start
// with its objectName.

#include <QObject>
#include <QString>

class QAction;
class QWidget;

class TMultilanguage : public QObject {
    Q_OBJECT
public:
    // `form` owns the component. The section comes from the form's class name, or from
    // `formClassName` when given (a form class without Q_OBJECT of its own).
    explicit TMultilanguage(QWidget* form, const QString& formClassName = QString());

    const QString& Section() const { return FSection; }

    bool Active() const { return FActive; }
    // Switching on builds the language menu (ShowLanguageMenu), writes the missing keys of the
    // form to the language file (AutoGenIniFile, developer setting only) and applies the texts.
    void SetActive(bool value);
    bool AutoGenIniFile() const { return FAutoGenIniFile; }
    void SetAutoGenIniFile(bool value) { FAutoGenIniFile = value; }
    bool ShowLanguageMenu() const { return FShowLanguageMenu; }
    void SetShowLanguageMenu(bool value) { FShowLanguageMenu = value; }

    // Applies the language to the form. Forms call it again when shown; the main window calls
    // it on every open form after the language changed.
    void UpdateLanguage();

    // Adds the keys of the form's texts that the current language file lacks, with the built-in
    // texts as values. Only when the environment variable TARVIK_LANG_TEMPLATE is 1 (a
    // developer producing a translation template); never touches existing keys or a read-only
    // file.
    void GenIniFile();

signals:
    // After UpdateLanguage applied a language.
    void OnLanguageChange(TMultilanguage* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLanguageMenu();
    void LanguageMenuItemClick(QAction* item);
    void ShowControlHint(QWidget* control);

    QWidget* FForm;
    QString FSection;
    bool FActive = false;
    bool FAutoGenIniFile = false;
    bool FShowLanguageMenu = false;
    bool FLanguageMenuCreated = false;
};
