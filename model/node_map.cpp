#include "model/node_map.h"

#include "model/text_file.h"
#include "model/value_stream.h"

namespace kvx {

void ReadNodeMap(const std::string& path, const std::function<void(int user, int internal)>& take) {
    ValueStream in = ValueStream::FromFile(path, kSmallInputLimit);
    while (in.ItemsLeft()) {
        const int user = in.ReadInt();
        const int internal = in.ReadInt();
        take(user, internal);
    }
}

} // namespace kvx
