#pragma once
// What an operator can check on any window by looking at it: it is at least as large as its
// layout needs, every visible control lies inside it with a size of its own, and every text it
// shows is in the chosen language (no Chinese character under ENGLISH, no language key shown in
// place of its text). Each finding names the window and the control.

#include <QHash>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

class TWindowInspector {
public:
    // `AChinese` false: no text may contain a Chinese character. `AKeys`: the language file's
    // texts by key, as the code writes the key; no key may show in place of its text.
    TWindowInspector(bool AChinese, QHash<QString, QString> AKeys) : FChinese(AChinese), FKeys(std::move(AKeys)) {}

    // Checks the window as it is shown now; `AHow` says how it was opened (for the findings).
    void Inspect(QWidget* AWindow, const QString& AHow);

    const QStringList& Findings() const { return FFindings; }

private:
    void Geometry(QWidget* AWindow, const QString& AName);
    void Texts(QWidget* AWindow, const QString& AName);
    void MenuTexts(const QList<QAction*>& AActions, const QString& AName, const QString& APath, int ADepth = 0);
    void Text(const QString& AText, const QString& AWindowName, const QString& AControl, const char* AWhat);

    bool FChinese;
    QHash<QString, QString> FKeys;
    QStringList FFindings;
};

// "TFrmGenPDB 'Generate the stock-take'": the window by class and title.
QString WindowName(const QWidget* AWindow);
// "PanelClient/Label1 (QLabel)": a control by the names from the window down.
QString ControlPath(const QWidget* AControl, const QWidget* AWindow);
