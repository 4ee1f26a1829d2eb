// baize: the client's entry point.
#include "ScriptedPointer.h"
#include "app/ApplicationMain.h"

int main(int argc, char** argv) {
    // The tests' way to press the real program's widgets; the program's end drops the poller.
    ScriptedPointer pointer;
    if (ScriptedPointer::wanted())
        kit::Application::addNetworkPoller([&pointer] {
            if (kit::Application* app = kit::Application::current()) pointer.poll(*app);
        });
    return ApplicationMain::main(argc, argv);
}
