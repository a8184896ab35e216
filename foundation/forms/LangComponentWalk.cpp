/*
 * Goes through a form's object tree depth first and lists the widgets to translate, each ahead of
 * its own children. A frame's name becomes the key prefix of what lies below it, and a prefix that
 * is not empty also marks being inside a frame, where fewer kinds are taken.
 */
#include "foundation/forms/LangComponentWalk.h"

#include <QObject>
#include <QWidget>

namespace {

// Qt gives its internal child widgets names that begin with "qt_".
bool Named(const QObject* o) {
    return !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"));
}

// The kinds a frame's own widgets may be; others inside a frame are not translated.
bool FrameChildKind(TLangClass kind) {
    switch (kind) {
    case TLangClass::Label: case TLangClass::StaticText: case TLangClass::Edit:
    case TLangClass::ComboBox: case TLangClass::Button: case TLangClass::ListView:
    case TLangClass::DataGrid: case TLangClass::Panel: case TLangClass::CheckBox:
    case TLangClass::RadioButton: case TLangClass::GroupBox:
        return true;
    default:
        return false;
    }
}

bool HooksHint(TLangClass kind, bool inFrame) {
    if (inFrame) return kind == TLangClass::Edit || kind == TLangClass::ComboBox;
    return kind == TLangClass::Edit || kind == TLangClass::ComboBox || kind == TLangClass::CheckBox;
}

void Walk(QObject* parent, const QString& framePrefix, QList<TLangTarget>& out) {
    const bool inFrame = !framePrefix.isEmpty();
    for (QObject* child : parent->children()) {
        if (child->inherits("TMultilanguage")) continue;
        // A menu bar is visited through its items' names even when it has none itself.
        const TLangClass kind = Named(child) || child->inherits("QMenuBar") ? LangClassOf(child) : TLangClass::None;
        if (kind == TLangClass::Frame) {
            // A frame within a frame is passed over with all its content, so a prefix holds one
            // frame name at most.
            if (!inFrame) Walk(child, child->objectName() + QLatin1Char('.'), out);
            continue;
        }
        if (kind != TLangClass::None && (!inFrame || FrameChildKind(kind)))
            out.append({child, kind, framePrefix + child->objectName(), inFrame, HooksHint(kind, inFrame)});
        // Objects that gave no target, such as unnamed containers, are still searched, so the
        // named widgets in them are found under the same prefix.
        if (kind != TLangClass::Menu) Walk(child, framePrefix, out);
    }
}

} // namespace

QList<TLangTarget> LangTargets(QWidget* form) {
    QList<TLangTarget> targets;
    Walk(form, QString(), targets);
    return targets;
}
