#pragma once
// The table screen's context for a test that builds a table-screen object alone: the one the
// program makes (its Areas), made here when the test has not started the program. It refers
// to the program's own geometry, display options, players and controllers, so the statics a
// test sets are what the object reads.
#include "app/Areas.h"
#include "ProgramAreas.h"
#include "table/TableContext.h"

inline TableContext& programTableContext() { return *programAreas().table; }
