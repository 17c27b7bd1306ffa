#include "kit/helpers_path.h"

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
    // Only a "." in the last component starts an extension ("a.d/frame" has none), and
    // the last one counts, so "a.1.kmd" and "a.2.kmd" stay apart.
    std::size_t slash = name.rfind('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot >= start) return name.substr(0, dot + 1) + ext;
    return name + "." + ext;
}

} // namespace kvx
