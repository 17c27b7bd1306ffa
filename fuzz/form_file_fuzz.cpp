// The listing form file "FORM.dat" on any bytes; the strings that read are then used as the
// listing uses them, as pictures of formatted printing.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "platform/error_stop.h"
#include "solver/listing.h"
#include "solver/solver_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::fuzz::FreshWorkDir();
    kvx::fuzz::WriteFile("FORM.dat", kvx::fuzz::Bytes(data, size));
    kvx::solver::SolverState s;
    try {
        kvx::solver::ReadFormFile(s, "FORM.dat");
    } catch (const kvx::ErrorStop&) {
        return 0;
    }
    const std::vector<kvx::PictureItem> items = {1.0,    -12345.678, std::string("NAME"), 1e30,
                                                 -1e-30, 0.0,        std::string()};
    // A number field given a string is the general error stop, as in a listing.
    for (int i = s.form.lo(); i <= s.form.hi(); ++i) {
        try {
            (void)kvx::FormatPicture(s.form(i), items);
        } catch (const kvx::ErrorStop&) {
        }
        try {
            (void)kvx::FormatPicture(s.form(i), {items[1]});
        } catch (const kvx::ErrorStop&) {
        }
    }
    return 0;
}
