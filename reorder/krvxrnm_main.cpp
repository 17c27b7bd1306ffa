// KRVXRNM: the node reordering program.
#include "platform/program.h"
#include "reorder/kit_reorder_screen.h"

int main() {
    return kvx::RunProgram(kvx::reorder::KrvxrnmMain);
}
