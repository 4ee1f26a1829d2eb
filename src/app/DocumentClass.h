#pragma once
// DocumentClass: the root object of the program, a Main that adds itself to its container and
// runs the start-up at once.
#include "app/Main.h"

#include <memory>

namespace kit {
class DisplayObjectContainer;
}

class DocumentClass : public Main {
public:
    static std::shared_ptr<DocumentClass> create(kit::DisplayObjectContainer& container);
};
