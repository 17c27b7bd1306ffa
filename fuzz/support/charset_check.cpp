// Prints the bytes of literals with Japanese text, once built by g++ with -fexec-charset=CP932
// on the original source and once by clang on the converted copy: the two must agree.
#include <cstdio>
#include <string>

#include "platform/error_stop.h"

namespace {

void Hex(const char* name, const std::string& s) {
    std::printf("%s ", name);
    for (unsigned char c : s)
        std::printf("%02x", c);
    std::printf("\n");
}

} // namespace

int main() {
    Hex("minus", "－");
    Hex("so", "ソ");
    Hex("mixed", "ア\\ソ\"能表－x");
    Hex("char", std::string(1, 'x') + "ｱ");
    Hex("fullwidth", "荷重ケ－ス　番号　");
    Hex("halfwidth", "ｶﾀｶﾅ");
    for (int n : {5, 6, 9, 10, 13, 52, 53, 55, 61, 62, 64, 70, 76, 999})
        Hex(("err" + std::to_string(n)).c_str(), kvx::ErrorStopMessage(n));
    return 0;
}
