#pragma once
// Pinyin initials of Chinese names: searches match the letters an operator types against them.

#include <QString>

// Every code unit from U+4E00 to U+9FA5 becomes its upper-case pinyin initial ('*' for a
// character without a Mandarin reading); every other character stays as it is.
QString GetPYCode(const QString& S);
