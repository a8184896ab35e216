#pragma once
// Warehouses and positions saved on this workstation reach at once the windows that list them
// in lists of their own (the opening stock's tree): the warehouse window tells after every
// add, edit, recode, delete and import of a warehouse or position, and every reload of the
// data module's warehouse or position set tells too. Main thread only.

#include <functional>

// Registers a window's follow-up; the number it answers removes it again.
int ListenToPlaces(std::function<void()> AFollow);
void StopListeningToPlaces(int AId);
// Tells every registered window.
void PlacesChanged();
