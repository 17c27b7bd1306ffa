// The solver reads its text input through the shared value-stream reader.
#pragma once

#if __has_include("model/value_stream.h")
#include "model/value_stream.h"
#else
#include "solver/value_stream_stub.h"
#endif
