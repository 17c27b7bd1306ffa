// The model tests' temporary directory helper, built into the editor tests too.
#include "model/support/temp_dir.cpp"
