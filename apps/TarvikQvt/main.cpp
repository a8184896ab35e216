// TarvikQvt: the purchase, sales and inventory program.

#include "shell/StartUp.h"

int main(int argc, char* argv[]) { return TarvikQvtMain(argc, argv); }
