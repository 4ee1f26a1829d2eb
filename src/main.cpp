// baize: the client's entry point.
#include "app/ApplicationMain.h"

int main(int argc, char** argv) { return ApplicationMain::main(argc, argv); }
