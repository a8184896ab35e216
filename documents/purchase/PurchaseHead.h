#pragma once
// Head aids the purchase editors share: a number edit that takes the keys of a number only,
// and the arrival-address box that keeps every address left in it.

class QComboBox;
class QLineEdit;

// Another printable key than a number's beeps and is dropped.
void AcceptNumberKeysOnly(QLineEdit* AEdit);
// Leaving the box adds its text to its list when the list lacks it.
void KeepEnteredItems(QComboBox* ABox);
