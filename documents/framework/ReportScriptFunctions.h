#pragma once
// The system's own functions of report templates (amounts in words, bill digits and dates,
// number text): every report the program runs, designs or previews registers them.

namespace tarvik::report {
class FunctionRegistry;
class Report;
} // namespace tarvik::report

void RegisterReportScriptFunctions(tarvik::report::FunctionRegistry& registry);

// A report of this program: the engine's standard functions plus the system's own.
void PrepareSystemReport(tarvik::report::Report& report);
