#!/bin/sh
# Runs a compile or link step with another compiler than the one the build was configured
# with: $1 is the compiler to use, $2 the configured one (dropped), the rest its arguments.
compiler=$1
shift 2
exec "$compiler" "$@"
