#include "table/TableHooks.h"

#include "comms/MessageContext.h"

bool TableHooks::AtMyTable(int table) { return messages::validTable(table) && table == MyTableIdx(); }
