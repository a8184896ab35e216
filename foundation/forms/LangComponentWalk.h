#pragma once
// The named widgets of a form in creation order, as the language component and the template
// generator visit them: each with its kind and the prefix of its keys. A frame's widgets are
// visited through the frame (keys "<frame>.<widget>..."); menus are visited as a whole.

#include "foundation/forms/LangControls.h"

#include <QList>
#include <QString>

class QObject;
class QWidget;

struct TLangTarget {
    QObject* object = nullptr;
    TLangClass kind = TLangClass::None;
    QString keyPrefix;      // objectName, or frame name + "." + objectName
    bool inFrame = false;
    bool hookHint = false;  // the widget's hint goes to the status bar when it gets the focus
};

QList<TLangTarget> LangTargets(QWidget* form);
