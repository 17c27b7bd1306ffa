// KVXINP, the model editor.
#include "editor/editor_program.h"

int main() {
    kvx::GraphicScreen graphic;
    return kvx::editor::KvxinpProgram(nullptr, graphic);
}
