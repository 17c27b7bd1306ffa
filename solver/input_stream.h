// The solver reads its text input through the shared value-stream reader.
#pragma once

#include "model/value_stream.h"
