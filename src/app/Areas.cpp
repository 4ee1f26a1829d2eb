#include "app/Areas.h"

#include "app/Main.h"

Areas::Areas() = default;

Areas::~Areas() = default;
