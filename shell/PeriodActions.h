#pragma once
// The accounting-period windows of the posting subsystem as actions of the main window: opening
// the books, stock-take generation, the profit-and-loss posting, carry-over, the period list and
// the business date; and posting's undo of periods for the period undo dialog. Installed before
// the shell's own actions are registered, so that the undo action is offered.

void InstallPeriodActions();
// Takes the targets and the undo away again (a program that ends, or a test).
void RemovePeriodActions();
