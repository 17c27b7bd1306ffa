// The model tests' temporary directory helper, built into the reorder tests too.
#include "model/support/temp_dir.cpp"
