// KVXINP, the model editor.
#include "editor/editor_program.h"

int main() {
    return kvx::editor::KvxinpProgram();
}
