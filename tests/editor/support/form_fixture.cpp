// The kit tests' headless kit, built into the editor tests too.
#include "kit/support/form_fixture.cpp"
