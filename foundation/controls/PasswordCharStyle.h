#pragma once
// Masks the characters of a password edit with a chosen character.

#include <QProxyStyle>

class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar AChar) : FChar(AChar) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return FChar.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar FChar;
};
