#pragma once
// The functions every template finds without the program registering anything.

namespace tarvik::report {

class FunctionRegistry;

void RegisterStandardFunctions(FunctionRegistry& registry);

} // namespace tarvik::report
