#pragma once
// Amounts in Chinese capital figures for printed documents (also the report variable "RMBDX"
// under every interface but the English one, which prints English words).

#include <QString>

// The amount rounded to fen (half away from zero) in capital figures, built from the language
// texts "szdx" (the figures 1-9), "rmbdx" (the place units counted from the yuan place: its
// 2nd to 4th characters are the units inside a group of four places, its 9th the hundred
// million), "yuan", "wy", "wan", "lin", "jiao", "feng", "zheng" and "fu":
// 1001.5 gives 壹仟零壹元伍角整, 100500 壹拾万零伍佰元整, 0 元整.
// A run of zero places is written as one "lin"; a group of four places that is all zero
// writes no unit. Amounts from one million million up, and NaN or infinities, give an
// empty text (as does an "rmbdx" text too short for the amount).
QString MoneyToCNCapital(double X);
