#include "kit/helpers_path.h"
#include "platform/names.h"

namespace kvx {

void SplitPath(std::string& dir, std::string& path) {
    std::size_t p = path.rfind('/');
    if (p == std::string::npos) {
        dir.clear();
        return;
    }
    dir = path.substr(0, p);
    path = path.substr(p + 1);
}

std::string SetExtension(const std::string& name, const std::string& ext) {
    const std::size_t dot = ExtensionDot(name);
    if (dot != std::string::npos) return name.substr(0, dot + 1) + ext;
    return name + "." + ext;
}

} // namespace kvx
